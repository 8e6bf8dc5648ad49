/*
 * Holds the shared instance from which CGameObject's constructor draws its serial.
 */
#include "actors/game_object_id_generator.h"

CGameObjectIDGenerator g_gameObjectIDGenerator;
