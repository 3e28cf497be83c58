// Keeps the player library non-empty until its first unit lands.
namespace player_placeholder { int unused = 0; }
