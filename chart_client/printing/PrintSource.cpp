/*
 * Defines the virtual destructor of the print data interface out of line.
 */
#include "PrintSource.h"

IPrintSource::~IPrintSource() = default;
