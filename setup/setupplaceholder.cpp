// Keeps the setup library non-empty until its first unit lands.
namespace setup_placeholder {
int unused = 0;
}
