// The game program: everything happens in the game library.
int main() { return 0; }
