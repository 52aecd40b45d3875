// Compiles nothing of its own: its target precompiles the framework's GUI headers for the others.
