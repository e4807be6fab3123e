/*
 * Holds the shared Game, its board empty until board_reset fills it.
 */
#include "game/game.h"

Game game;
