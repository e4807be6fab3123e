// The keys of the game's screens. Each screen has one table of {key, action},
// from which the key set it reads with is derived, and beside it the two hint
// lines that name those keys; the screen acts with a switch over its actions.
// Each screen's action none is what it does when no key of its table came
// (none was waiting, or one was refused): no key stands for it.
#pragma once

#include "console/cp437_text.h"
#include "console/hint_keys.h"
#include "console/key_bindings.h"

// The steps through the record, in play and in the replay by hand; the wheel
// over the moves list types them too.
inline constexpr Key step_back_key = named_key::letter('a');
inline constexpr Key step_forward_key = named_key::letter('s');
inline constexpr Key pause_key = named_key::letter('p');

inline constexpr HintLine step_hint = {{step_back_key, ": anterior movimiento.  "},
                                       {step_forward_key, ": siguiente movimiento"}};

// Playing: the cursor, choosing a peg to jump, steps through the record, the pause.
enum class PlayAction { none, move_cursor, choose_peg, leave, step_back, step_forward, pause };

inline constexpr KeyBinding<PlayAction> play_keys[] = {
    {named_key::cursor, PlayAction::move_cursor}, {named_key::space, PlayAction::choose_peg},
    {named_key::esc, PlayAction::leave},          {step_back_key, PlayAction::step_back},
    {step_forward_key, PlayAction::step_forward}, {pause_key, PlayAction::pause},
};
inline constexpr Hints play_hints = {
    {{named_key::cursor, ": elige casilla.  "},
     {named_key::space, ": acepta.  "},
     {pause_key, ": pausa.  "},
     {named_key::esc, ": menú principal"_cp}},
    step_hint,
};

// Move zero: the cursor, and the peg under it taken off.
enum class MoveZeroAction { none, move_cursor, remove_peg, leave };

inline constexpr KeyBinding<MoveZeroAction> move_zero_keys[] = {
    {named_key::cursor, MoveZeroAction::move_cursor},
    {named_key::enter, MoveZeroAction::remove_peg},
    {named_key::esc, MoveZeroAction::leave},
};
inline constexpr Hints move_zero_hints = {
    {{named_key::none, "Movimiento cero: hay que retirar una pieza. "}, {named_key::esc, ": anula"}},
    {{named_key::cursor, ": elige la pieza que vas a quitar.  "}, {named_key::enter, ": la quita."}},
};

// The destination of the chosen peg.
enum class DestinationAction { none, next, accept, cancel };

inline constexpr KeyBinding<DestinationAction> destination_keys[] = {
    {named_key::space, DestinationAction::next},
    {named_key::enter, DestinationAction::accept},
    {named_key::esc, DestinationAction::cancel},
};
inline constexpr Hints destination_hints = {
    {{named_key::none, "Elige el hueco donde vas a poner la pieza.  "}, {named_key::esc, ": anula."}},
    {{named_key::space, ": va indicando todas las posibilidades.  "}, {named_key::enter, ": acepta."}},
};

// The replay: a screen for each position of each mode, automatic (paused,
// running, at the final position) and by hand (at the initial position,
// between moves, at the final position). Each takes only the keys that can
// act there: a step by hand never tries a move that is not there.
enum class ReplayAction { none, leave, switch_mode, pause, step_back, step_forward };

inline constexpr Key to_manual_key = named_key::letter('m');
inline constexpr Key to_automatic_key = named_key::letter('t');

inline constexpr HintLine replay_automatic_hint = {
    {named_key::none, "Repetición automática de partida.  "_cp},
    {to_manual_key, ": paso a manual.  "},
    {named_key::esc, ": salir"}};
inline constexpr HintLine replay_manual_hint = {{named_key::none, "Repetición manual de partida.  "_cp},
                                                {to_automatic_key, ": paso a automática.  "_cp},
                                                {named_key::esc, ": salir"}};

// A replay screen: its keys, and beside them the hints that name them.
constexpr std::size_t replay_keys_most = 4;

struct ReplayScreen {
    KeyBinding<ReplayAction> keys[replay_keys_most];  // the unused ones bind no key
    Hints hints;
};

inline constexpr ReplayScreen replay_paused = {
    {{named_key::esc, ReplayAction::leave},
     {to_manual_key, ReplayAction::switch_mode},
     {pause_key, ReplayAction::pause}},
    {replay_automatic_hint, {{named_key::none, "Situación de pausa.  "_cp}, {pause_key, ": seguir"}}},
};

inline constexpr ReplayScreen replay_running = {
    {{named_key::esc, ReplayAction::leave},
     {to_manual_key, ReplayAction::switch_mode},
     {pause_key, ReplayAction::pause}},
    {replay_automatic_hint, {{pause_key, ": pausa en la repetición"_cp}}},
};

inline constexpr ReplayScreen replay_automatic_final = {
    {{named_key::esc, ReplayAction::leave}, {to_manual_key, ReplayAction::switch_mode}},
    {replay_automatic_hint, "Posición final"_cp},
};

inline constexpr ReplayScreen replay_initial = {
    {{named_key::esc, ReplayAction::leave},
     {to_automatic_key, ReplayAction::switch_mode},
     {step_forward_key, ReplayAction::step_forward}},
    {replay_manual_hint,
     {{named_key::none, "Posición inicial.  "_cp}, {step_forward_key, ": siguiente movimiento"}}},
};

inline constexpr ReplayScreen replay_between = {
    {{named_key::esc, ReplayAction::leave},
     {to_automatic_key, ReplayAction::switch_mode},
     {step_back_key, ReplayAction::step_back},
     {step_forward_key, ReplayAction::step_forward}},
    {replay_manual_hint, step_hint},
};

inline constexpr ReplayScreen replay_manual_final = {
    {{named_key::esc, ReplayAction::leave},
     {to_automatic_key, ReplayAction::switch_mode},
     {step_back_key, ReplayAction::step_back}},
    {replay_manual_hint,
     {{named_key::none, "Posición final.  "_cp}, {step_back_key, ": anterior movimiento"}}},
};
