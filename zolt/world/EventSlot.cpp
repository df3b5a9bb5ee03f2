/*
 * Hands out the one event slot, made on first use and kept.
 */
#include "zolt/world/EventSlot.h"

zoltEventSlot& TheEventSlot()
{
    static zoltEventSlot slot;
    return slot;
}
