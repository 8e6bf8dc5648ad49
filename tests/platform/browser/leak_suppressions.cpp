// What the leak checker of a sanitizer build leaves out in this program: the browser engine's
// libraries keep the font configuration, the message-bus connection and the script engine's
// heap until the process ends and never give them back. Our own code is not listed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libjavascriptcoregtk-4.1.so\n";
}
