/*
 * Starts with a zero fill count and clears only the first byte.
 */
#include "bridges/rtas/MidiParse.h"

MidiParse::MidiParse() : fillCount(0)
{
    buffer[0] = 0;
}
