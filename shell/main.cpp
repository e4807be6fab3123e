#include <cstdio>
#include <new>

#include "console/screen.h"
#include "shell/program.h"

int main() {
    try {
        return program_main();
    } catch (const std::bad_alloc&) {
        screen_close();
        std::fputs("brincaldo: no queda memoria libre\n", stderr);
        return 1;
    }
}
