// The keys of the game's screens. Each screen has one table of {key, action},
// from which the key set it reads with is derived, and beside it the two hint
// lines that name those keys; the screen acts with a switch over its actions.
// Each screen's action none is what it does when no key of its table came
// (none was waiting, or one was refused): no key stands for it.
#pragma once

#include "console/cp437_text.h"
#include "console/key_bindings.h"
#include "console/status.h"

// Playing: the cursor, choosing a peg to jump, steps through the record, the pause.
enum class PlayAction { none, move_cursor, choose_peg, leave, step_back, step_forward, pause };

inline constexpr KeyBinding<PlayAction> play_keys[] = {
    {named_key::cursor, PlayAction::move_cursor},
    {named_key::space, PlayAction::choose_peg},
    {named_key::esc, PlayAction::leave},
    {named_key::letter('a'), PlayAction::step_back},
    {named_key::letter('s'), PlayAction::step_forward},
    {named_key::letter('p'), PlayAction::pause},
};
inline constexpr HintLines play_hints = {
    "CURSOR: elige casilla.  ESPACIO: acepta.  P: pausa.  ESC: menú principal"_cp,
    "A: anterior movimiento.  S: siguiente movimiento",
};

// Move zero: the cursor, and the peg under it taken off.
enum class MoveZeroAction { none, move_cursor, remove_peg, leave };

inline constexpr KeyBinding<MoveZeroAction> move_zero_keys[] = {
    {named_key::cursor, MoveZeroAction::move_cursor},
    {named_key::enter, MoveZeroAction::remove_peg},
    {named_key::esc, MoveZeroAction::leave},
};
inline constexpr HintLines move_zero_hints = {
    "Movimiento cero: hay que retirar una pieza. ESC: anula",
    "CURSOR: elige la pieza que vas a quitar.  ENTER: la quita.",
};

// The destination of the chosen peg.
enum class DestinationAction { none, next, accept, cancel };

inline constexpr KeyBinding<DestinationAction> destination_keys[] = {
    {named_key::space, DestinationAction::next},
    {named_key::enter, DestinationAction::accept},
    {named_key::esc, DestinationAction::cancel},
};
inline constexpr HintLines destination_hints = {
    "Elige el hueco donde vas a poner la pieza.  ESC: anula.",
    "ESPACIO: va indicando todas las posibilidades.  ENTER: acepta.",
};

// The replay: a screen for each position of each mode, automatic (paused,
// running, at the final position) and by hand (at the initial position,
// between moves, at the final position). Each takes only the keys that can
// act there: a step by hand never tries a move that is not there.
enum class ReplayAction { none, leave, switch_mode, pause, step_back, step_forward };

inline constexpr const char* replay_automatic_hint =
    "Repetición automática de partida.  M: paso a manual.  ESC: salir"_cp;
inline constexpr const char* replay_manual_hint =
    "Repetición manual de partida.  T: paso a automática.  ESC: salir"_cp;

// A replay screen: its keys, and beside them the hints that name them.
constexpr std::size_t replay_keys_most = 4;

struct ReplayScreen {
    KeyBinding<ReplayAction> keys[replay_keys_most];  // the unused ones bind no key
    HintLines hints;
};

inline constexpr ReplayScreen replay_paused = {
    {{named_key::esc, ReplayAction::leave},
     {named_key::letter('m'), ReplayAction::switch_mode},
     {named_key::letter('p'), ReplayAction::pause}},
    {replay_automatic_hint, "Situación de pausa.  P: seguir"_cp},
};

inline constexpr ReplayScreen replay_running = {
    {{named_key::esc, ReplayAction::leave},
     {named_key::letter('m'), ReplayAction::switch_mode},
     {named_key::letter('p'), ReplayAction::pause}},
    {replay_automatic_hint, "P: pausa en la repetición"_cp},
};

inline constexpr ReplayScreen replay_automatic_final = {
    {{named_key::esc, ReplayAction::leave}, {named_key::letter('m'), ReplayAction::switch_mode}},
    {replay_automatic_hint, "Posición final"_cp},
};

inline constexpr ReplayScreen replay_initial = {
    {{named_key::esc, ReplayAction::leave},
     {named_key::letter('t'), ReplayAction::switch_mode},
     {named_key::letter('s'), ReplayAction::step_forward}},
    {replay_manual_hint, "Posición inicial.  S: siguiente movimiento"_cp},
};

inline constexpr ReplayScreen replay_between = {
    {{named_key::esc, ReplayAction::leave},
     {named_key::letter('t'), ReplayAction::switch_mode},
     {named_key::letter('a'), ReplayAction::step_back},
     {named_key::letter('s'), ReplayAction::step_forward}},
    {replay_manual_hint, "A: anterior movimiento.  S: siguiente movimiento"},
};

inline constexpr ReplayScreen replay_manual_final = {
    {{named_key::esc, ReplayAction::leave},
     {named_key::letter('t'), ReplayAction::switch_mode},
     {named_key::letter('a'), ReplayAction::step_back}},
    {replay_manual_hint, "Posición final.  A: anterior movimiento"_cp},
};
