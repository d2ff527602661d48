// A GUI program has no console for the C++ library's verbose terminate handler to write to,
// and that handler drags the whole symbol demangler into the executable (some 70 KB of a file
// that should stay small). This one ends the program just the same, without the message.
// It is compiled into each executable rather than the library, so that the linker takes it in
// place of the library's own before it ever searches the C++ runtime.

#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler();
void __verbose_terminate_handler() {
    std::abort();
}
} // namespace __gnu_cxx
