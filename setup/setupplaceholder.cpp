// Keeps the setup library non-empty until its first unit lands.
namespace SetupPlaceholder {
int unused = 0;
}
