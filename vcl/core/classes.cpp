/*
 * Implements the base of the class hierarchy: class records for run-time type checks and
 * properties, and the ownership of components. A class record is a function-local static that
 * points to its parent's, so the chain is built on first use, whatever the initialization order.
 * Owner and component refer to each other, and InsertComponent and RemoveComponent keep the two
 * sides in step. Deleting an owner deletes what it owns.
 */
#include "classes.h"

#include <algorithm>
#include <cctype>

#include "formfile.h"
#include "typinfo.h"

TObject::~TObject() = default;

const TClassInfo& TObject::StaticClassInfo()
{
  static const TClassInfo info("TObject", nullptr);
  return info;
}

String TObject::ClassName() const { return ClassInfo().Name(); }

bool TObject::InheritsFrom(const TClassInfo& Class) const { return ClassInfo().InheritsFrom(Class); }

const TClassInfo& TPersistent::StaticClassInfo()
{
  static const TClassInfo info("TPersistent", &TObject::StaticClassInfo());
  return info;
}

// Reached when no override handles the source: a TComponent given to a TBitmap fails with "Cannot
// assign a TComponent to a TBitmap".
void TPersistent::Assign(const TPersistent& Source)
{
  throw EConvertError("Cannot assign a " + Source.ClassName() + " to a " + ClassName());
}

namespace {
// Left and Top share this test, so they are stored together: at Left 0 and Top 40 the zero is
// written as well.
bool DesignPlaceStored(const TPropInfo&, const TPersistent& o)
{
  const auto& c = static_cast<const TComponent&>(o);
  return c.GetDesignLeft() != 0 || c.GetDesignTop() != 0;
}

constexpr TPropInfo Defined(TPropInfo p)
{
  p.Defined = true;
  p.Stored = &DesignPlaceStored;
  return p;
}
} // namespace

const TClassInfo& TComponent::StaticClassInfo()
{
  // The name is written in the object header of a form file, not as a property. A
  // component's place on its design form is stored as Left and Top, after its own
  // properties, and only when it has one (controls have Left and Top of their own).
  static constexpr TPropInfo props[] = {
      Defined(IntProp<&TComponent::GetDesignLeft, &TComponent::SetDesignLeft>("Left")),
      Defined(IntProp<&TComponent::GetDesignTop, &TComponent::SetDesignTop>("Top"))};
  static const TClassInfo info("TComponent", &TPersistent::StaticClassInfo(), {}, props);
  return info;
}

TComponent::TComponent(TComponent* AOwner) : FLifeToken(std::make_shared<char>(0))
{
  if (AOwner) {
    AOwner->InsertComponent(this);
    // The design state is taken from the owner only here; InsertComponent alone does not pass it
    // on.
    if (AOwner->IsDesigning()) FComponentState |= csDesigning;
  }
}

TComponent::~TComponent()
{
  Destroying();
  // Each owned component leaves this list in its own destructor.
  while (!FComponents.empty()) delete FComponents.back();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const String& Value)
{
  if (Value == FName) return;
  if (!Value.empty() && !IsValidIdent(Value)) throw EComponentError("'" + Value + "' is not a valid component name");
  if (!Value.empty() && FOwner) {
    const TComponent* other = FOwner->FindComponent(Value);
    // The match can be this component itself if SameText accepts a different spelling of its
    // present name; such a renaming is allowed. Empty names are not checked, so many components
    // may have none.
    if (other && other != this) throw EComponentError("A component named " + Value + " already exists");
  }
  FName = Value;
}

TComponent* TComponent::Components(int Index) const
{
  if (Index < 0 || Index >= ComponentCount()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FComponents[static_cast<std::size_t>(Index)];
}

TComponent* TComponent::FindComponent(const String& AName) const
{
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::SetDesigning(bool Value, bool Recurse)
{
  if (Value)
    FComponentState |= csDesigning;
  else
    FComponentState &= ~static_cast<unsigned>(csDesigning);
  if (Recurse)
    for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::SetLoading(bool Value)
{
  if (Value)
    FComponentState |= csLoading | csReading;
  else
    FComponentState &= ~static_cast<unsigned>(csLoading | csReading);
}

void TComponent::Loaded() {}

// The assignment deletes the data held before, which needs the complete type TKeptFormData.
void TComponent::SetKeptFormData(std::unique_ptr<TKeptFormData> Value) { FKeptFormData = std::move(Value); }

void TComponent::Destroying()
{
  FComponentState |= csDestroying;
  // A weak_ptr to the token expires here if nobody else shares it, before the owned components are
  // deleted.
  FLifeToken.reset();
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const
{
  // Only the root reports here, and only components without a parent component.
  if (Root != this) return;
  for (TComponent* c : FComponents)
    if (!c->GetParentComponent()) Proc(c);
}

void TComponent::InsertComponent(TComponent* AComponent)
{
  // Leaving the former owner first keeps a component from being in two lists and deleted twice.
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
  auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (it != FComponents.end()) FComponents.erase(it);
  // The back pointer is cleared even if the list did not hold the component, so call this on the
  // component's own owner, as both callers here do.
  AComponent->FOwner = nullptr;
}
