/*
 * Lets the media tests link without the real message queue.
 */
#include "platform/syslayer/sysmsg.h"

void sysPostMessage(uint32_t, uintptr_t, intptr_t) {}
