/*
 * Passes component registrations on through a hook that the design host fills in.
 */
#include "package.h"

TRegisterComponentsProc RegisterComponentsProc = nullptr;

void RegisterComponents(const String& Page, const std::vector<const TClassInfo*>& Classes)
{
  // Checked at each call, so the hook must be set before a package registers.
  if (!RegisterComponentsProc)
    throw EComponentError("RegisterComponents (page " + Page +
                          ") needs a design host; a program that reads forms registers its classes with RegisterClass");
  RegisterComponentsProc(Page, Classes);
}
