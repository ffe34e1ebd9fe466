// A module that lacks the factory, for the loader's error path.
extern "C" __attribute__((visibility("default"))) int GetModuleVersion() { return 1; }
