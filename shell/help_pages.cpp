/*
 * Holds the help texts and ties each one to the screen position of its first line. The help menu
 * draws the introduction above its topics and then shows the page whose place in help_pages
 * matches the chosen topic. Drawing a page stops at the null pointer that ends its lines, so each
 * array must keep that terminator. The texts are converted to code page 437, one byte per
 * character, which keeps accented lines aligned with the rest.
 */
#include "shell/help_pages.h"

#include "console/cp437_text.h"

namespace {

// The number of lines here also places the menu: three lines from row 6, then two blank rows, put
// the four topics on rows 11 to 14. A line added here pushes the topics down by one.
const char* const introduction_lines[] = {
    "Puedes pedir explicación sobre diferentes aspectos"_cp,
    "de este programa. Elige el que desees y pulsa ESC"_cp,
    "cuando hayas terminado."_cp,
    nullptr,
};

// The blanks at the end of two lines are part of the page.
const char* const objective_lines[] = {
    "Este programa permite jugar al Brincaldo, conocido juego de mesa que"_cp,
    "se puede comprar en tiendas de juegos."_cp,
    ""_cp,
    "Se parte de un tablero en forma de cruz lleno de piezas y el objetivo"_cp,
    "es dejar al final una sola.                                          "_cp,
    ""_cp,
    "Lo primero es retirar una pieza, a elección del jugador. Después hay "_cp,
    "que ir capturando piezas. Las capturas se realizan en cualquier"_cp,
    "dirección, pasando la pieza que captura sobre la que se toma, cayendo"_cp,
    "sobre un hueco libre."_cp,
    ""_cp,
    "Si el Brincaldo te parece sencillo y lo resuelves pronto, hay"_cp,
    "variaciones que lo hacen más complicado. Por ejemplo: que la pieza"_cp,
    "que quede al final esté en el hueco dejado por la primera pieza que"_cp,
    "quitaste, o fijar de antemano dónde debe quedar la última pieza, o..."_cp,
    nullptr,
};

// Names the main bar's items by their labels, so a label changed in main_menu_items has to be
// changed here as well.
const char* const options_lines[] = {
    "La opción Juego permite comenzar una partida nueva, seguir la que"_cp,
    "esté en juego, ver repetida la partida y borrar la mejor puntuación"_cp,
    "obtenida hasta el momento."_cp,
    ""_cp,
    "La opción Fichero permite grabar y leer partidas a ficheros."_cp,
    ""_cp,
    "En Opciones se pueden definir dos cosas: si el sonido está encendido"_cp,
    "o apagado, y el lapso que debe pasar entre dos movimientos cuando"_cp,
    "se repiten partidas en modo automático."_cp,
    nullptr,
};

// Sixteen lines from row 5 end on row 20. show_help_page neither wraps nor scrolls, so a longer
// text has to be checked against the height of the work area, and a longer line against the width
// of the screen.
const char* const author_lines[] = {
    "Este programa ha sido realizado por el Equipo Brincaldo."_cp,
    "Nos gustará saber qué te parece y cómo podríamos mejorarlo."_cp,
    ""_cp,
    "Si encuentras un fallo o quieres proponer una mejora, escríbelo en el"_cp,
    "registro de incidencias del proyecto Brincaldo, donde lo leeremos."_cp,
    "Cuenta qué hacías, qué esperabas que pasara y qué pasó; si el fallo"_cp,
    "se repite, di qué teclas lo producen: así será más fácil corregirlo."_cp,
    ""_cp,
    "Copyright (c) 2026 Equipo Brincaldo."_cp,
    ""_cp,
    "Brincaldo se distribuye bajo la licencia MIT (fichero LICENSE)."_cp,
    ""_cp,
    "Puedes usar, copiar, modificar, publicar, distribuir y vender copias"_cp,
    "del programa sin coste alguno, siempre que incluyas en ellas el aviso"_cp,
    "de copyright y el de la licencia. El programa se entrega tal cual,"_cp,
    "sin garantía de ninguna clase, y sus autores no responden de daños."_cp,
    nullptr,
};

// In the key table the second column starts at the 26th character.
const char* const keys_lines[] = {
    "El QL y el PC tienen distintos teclados y algunas teclas"_cp,
    "no tienen correspondiente directo."_cp,
    ""_cp,
    "Este programa asigna a ciertas combinaciones de teclas del QL"_cp,
    "la función de algunas teclas del PC. Ésta es la relación:"_cp,
    ""_cp,
    "         Tecla PC        Equivalente QL"_cp,
    "         --------        --------------"_cp,
    ""_cp,
    "         Inicio          Alt-Izquierda"_cp,
    "         Fin             Alt-Derecha"_cp,
    "         RePag           Alt-Arriba"_cp,
    "         AvPag           Alt-Abajo"_cp,
    "         Insert          Mayúsculas-Fijamayúsculas"_cp,
    "         Supr            Ctrl-Derecha"_cp,
    "         Retroceso       Ctrl-Izquierda"_cp,
    nullptr,
};

}  // namespace

const HelpPage help_introduction = {introduction_lines, 6, 15};

// In the order of the labels in help_menu.cpp: the third topic shows help_pages[2], the author's
// page. A new topic needs a larger help_item_count, a label and an entry here; without the entry
// its lines pointer would be null and show_help_page would read through it.
const HelpPage help_pages[help_item_count] = {
    {objective_lines, 6, 5},
    {options_lines, 5, 4},
    {author_lines, 5, 5},
    {keys_lines, 5, 9},
};
