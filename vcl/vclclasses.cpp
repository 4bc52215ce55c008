// The layer's own classes that form files may name.
#include "typinfo.h"

void RegisterVclClasses()
{
}
