/*
 * Defines the destructor of BRefFilter, which does no work of its own.
 */
#include "storage/FilePanel.h"

BRefFilter::~BRefFilter() = default;
