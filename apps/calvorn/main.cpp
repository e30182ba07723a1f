// The game program. Start-up runs through the engine's application shell.
int main() { return 0; }
