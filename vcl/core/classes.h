#pragma once
// Object model of the layer: TObject, TPersistent, TComponent and weak references.

#include <functional>
#include <memory>
#include <vector>

#include "events.h"
#include "sysutils.h"
#include "vclexport.h"

class TClassInfo;
struct TKeptFormData;

// Declares the class-information accessors of a class; define StaticClassInfo() in
// the class's source file (see typinfo.h).
#define VCL_CLASS_INFO                                                                                                 \
public:                                                                                                                \
  static const TClassInfo& StaticClassInfo();                                                                          \
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

class VCL_API TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
  String ClassName() const;
  bool InheritsFrom(const TClassInfo& Class) const;
};

class VCL_API TPersistent : public TObject {
  VCL_CLASS_INFO
public:
  // Copies Source into this object; raises EConvertError when the classes do not fit.
  virtual void Assign(const TPersistent& Source);
};

enum TComponentStateFlag : unsigned {
  csLoading = 1u << 0,    // stored properties are being read; Loaded follows
  csDesigning = 1u << 1,  // lives in the design host, not in a running program
  csDestroying = 1u << 2, // its destructor has started
  csReading = 1u << 3,
};
using TComponentState = unsigned;

class VCL_API TComponent : public TPersistent {
  VCL_CLASS_INFO
public:
  // A component owned by a designing owner is designing from its construction on.
  explicit TComponent(TComponent* AOwner);
  // Frees every owned component, last created first, then leaves the owner.
  ~TComponent() override;

  const String& GetName() const { return FName; }
  // Raises EComponentError for a name that is not an identifier or that another
  // component of the same owner already has.
  void SetName(const String& Value);
  TComponent* GetOwner() const { return FOwner; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;
  TComponent* FindComponent(const String& AName) const;

  TComponentState ComponentState() const { return FComponentState; }
  bool IsDesigning() const { return (FComponentState & csDesigning) != 0; }
  bool IsLoading() const { return (FComponentState & csLoading) != 0; }
  // Used by the design host (and the form reader) to mark a component and what it owns.
  void SetDesigning(bool Value, bool Recurse = true);
  void SetLoading(bool Value);

  // Runs once the stored properties are in place (form reader).
  virtual void Loaded();

  // Where the component shows in a form file's tree: the control it sits on, or
  // nullptr for components listed directly under their owner.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // Called by the form reader before the properties of a nested object are read.
  virtual void SetParentComponent(TComponent* Value) { (void)Value; }
  // The components a form file lists inside this one, in order, when Root is the
  // form being written: by default the components Root owns that have no parent.
  virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const;

  // Where a component that does not show by itself (a timer, a dialog) sits on its
  // design form, stored in form files as its Left and Top (controls store their bounds
  // there instead). (0, 0) until set.
  int GetDesignLeft() const { return FDesignLeft; }
  void SetDesignLeft(int Value) { FDesignLeft = Value; }
  int GetDesignTop() const { return FDesignTop; }
  void SetDesignTop(int Value) { FDesignTop = Value; }

  // What the form file this component was read from held beyond the values of its
  // properties, kept so that it is written back as it was stored (formfile.h):
  // nullptr for a component that was not read from one.
  TKeptFormData* KeptFormData() const { return FKeptFormData.get(); }
  void SetKeptFormData(std::unique_ptr<TKeptFormData> Value);

  // Shared token that dies when the component starts its destruction.
  const std::shared_ptr<void>& LifeToken() const { return FLifeToken; }

protected:
  // Marks the component as being destroyed and lets its weak references go; each
  // destructor that still has work to do calls it first.
  void Destroying();
  // Moves an owned component to another owner (nullptr: no owner).
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

private:
  String FName;
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  TComponentState FComponentState = 0;
  int FDesignLeft = 0;
  int FDesignTop = 0;
  std::unique_ptr<TKeptFormData> FKeptFormData;
  std::shared_ptr<void> FLifeToken;
};

// A reference to a component that may be freed meanwhile: Get() is nullptr from the
// moment the component's destruction begins.
template <class T>
class TWeakRef {
public:
  TWeakRef() = default;
  TWeakRef(T* Target) { Reset(Target); }
  TWeakRef& operator=(T* Target)
  {
    Reset(Target);
    return *this;
  }
  void Reset(T* Target = nullptr)
  {
    FPtr = Target;
    FToken = Target ? std::weak_ptr<void>(Target->LifeToken()) : std::weak_ptr<void>();
  }
  T* Get() const { return FToken.expired() ? nullptr : FPtr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

private:
  T* FPtr = nullptr;
  std::weak_ptr<void> FToken;
};
