// libnvscan.so is nvscan_core linked whole; its exports are those marked in nvscan.h.
#include "nvscan.h"
