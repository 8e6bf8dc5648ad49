/*
 * Holds the one global character record, zeroed at program start.
 */
#include "modes/character_record.h"

SCharacterRecord g_CharacterRecord;
