#pragma once
// Events: a bound handler plus, when it was bound by name (from a form file or the
// designer), the name of the method, so that form files can store the binding.

#include <functional>
#include <utility>

#include "sysutils.h"

class TObject;

template <class... Args>
class TMethodEvent {
public:
  using Handler = std::function<void(Args...)>;

  TMethodEvent() = default;
  TMethodEvent(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, TMethodEvent>>>
  TMethodEvent(F f) : FHandler(std::move(f))
  {}
  TMethodEvent(String MethodName, Handler f) : FHandler(std::move(f)), FMethodName(std::move(MethodName)) {}

  explicit operator bool() const { return static_cast<bool>(FHandler); }
  void operator()(Args... args) const
  {
    if (FHandler) FHandler(std::forward<Args>(args)...);
  }
  // Empty when the handler was bound in code.
  const String& MethodName() const { return FMethodName; }

private:
  Handler FHandler;
  String FMethodName;
};

using TNotifyEvent = TMethodEvent<TObject*>;

template <class... Args>
bool Assigned(const TMethodEvent<Args...>& Event)
{
  return static_cast<bool>(Event);
}
