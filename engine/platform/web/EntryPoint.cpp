// The program's entry for the page. clang 16 names a main that takes arguments
// __main_argc_argv, while emscripten 3.1.6's page script calls the module's export "main":
// without this the page would load and silently run nothing.
extern "C" int __main_argc_argv(int argc, char** argv);
extern "C" int HeelcraftEntry(int argc, char** argv) __asm__("main");

extern "C" int HeelcraftEntry(int argc, char** argv) { return __main_argc_argv(argc, argv); }
