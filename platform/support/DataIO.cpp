/*
 * Holds the out-of-line destructor of the abstract byte stream BDataIO.
 */
#include "support/DataIO.h"

BDataIO::~BDataIO() = default;
