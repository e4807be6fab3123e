#include "shell/program.h"

#include "console/cp437_text.h"
#include "console/frames.h"
#include "console/screen.h"
#include "console/status.h"

namespace {

void draw_fixed_elements() {
    show_title_line("Brincaldo", "1.1", "Equipo Brincaldo", "Marzo 1998");
    draw_frame(line_single, line_single, 1, 1, 1, 78, 1, 0, colour_black, colour_green);
}

void clear_work_area() { fill_rect(colour_black, work_area_top, 0, work_area_bottom, 79); }

}  // namespace

int program_main() {
    screen_open();
    draw_fixed_elements();
    bool running = true;
    while (running) {
        if (ask_yes_no("¿Quieres terminar el programa?"_cp)) running = false;
        clear_work_area();
    }
    screen_close();
    return 0;
}
