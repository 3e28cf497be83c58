// Keeps the editor library non-empty until its first unit lands.
namespace editor_placeholder { int unused = 0; }
