// wayland_input: input devices for a test's Wayland compositor, through the compositor's
// virtual-keyboard and virtual-pointer protocols.
//
//   wayland_input pointer               plugs in a pointer and keeps it until standard
//                                       input ends; the compositor's own cursor commands
//                                       then move it and press its buttons
//   wayland_input keys LAYOUT CODE...   types the keys of a keyboard with the XKB layout
//                                       LAYOUT ("ru", "de"), by their evdev codes: the
//                                       keys' places, as a real keyboard sends them
//
// The interfaces are written out here: they are a compositor's extensions, not in the
// client library.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Types of requests that pass no objects.
const wl_interface* kNoObjects[] = {nullptr, nullptr, nullptr};

// zwp_virtual_keyboard_v1: keymap(format, fd, size), key(time, key, state), ...
const wl_message kKeyboardRequests[] = {{"keymap", "uhu", kNoObjects}, {"key", "uuu", kNoObjects}};
const wl_interface kKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 2, kKeyboardRequests, 0, nullptr};
enum { KeyboardKeymap = 0, KeyboardKey = 1 };

const wl_interface* kCreateKeyboardTypes[] = {&wl_seat_interface, &kKeyboardInterface};
const wl_message kKeyboardManagerRequests[] = {{"create_virtual_keyboard", "on", kCreateKeyboardTypes}};
const wl_interface kKeyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                                kKeyboardManagerRequests,          0, nullptr};

// zwlr_virtual_pointer_v1: only made and kept; the compositor's commands drive it.
const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 1, 0, nullptr, 0, nullptr};
const wl_interface* kCreatePointerTypes[] = {&wl_seat_interface, &kPointerInterface};
const wl_message kPointerManagerRequests[] = {{"create_virtual_pointer", "?on", kCreatePointerTypes}};
const wl_interface kPointerManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 1,
                                               kPointerManagerRequests,           0, nullptr};

struct TGlobals {
  wl_seat* Seat = nullptr;
  wl_proxy* KeyboardManager = nullptr;
  wl_proxy* PointerManager = nullptr;
};

void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t)
{
  auto* g = static_cast<TGlobals*>(Data);
  if (!g->Seat && std::strcmp(Interface, wl_seat_interface.name) == 0)
    g->Seat = static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1));
  else if (std::strcmp(Interface, kKeyboardManagerInterface.name) == 0)
    g->KeyboardManager = static_cast<wl_proxy*>(wl_registry_bind(Registry, Name, &kKeyboardManagerInterface, 1));
  else if (std::strcmp(Interface, kPointerManagerInterface.name) == 0)
    g->PointerManager = static_cast<wl_proxy*>(wl_registry_bind(Registry, Name, &kPointerManagerInterface, 1));
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

int Fail(const char* Message)
{
  std::fprintf(stderr, "wayland_input: %s\n", Message);
  return 1;
}

// The keymap of Layout as text in a memory file; -1 when it cannot be made.
int KeymapFile(const char* Layout, uint32_t& Size)
{
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context) return -1;
  const xkb_rule_names names = {"evdev", "pc105", Layout, "", ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  int fd = -1;
  if (text) {
    Size = uint32_t(std::strlen(text) + 1);
    fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd >= 0 && write(fd, text, Size) != ssize_t(Size)) {
      close(fd);
      fd = -1;
    }
  }
  std::free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  return fd;
}

int TypeKeys(wl_display* Display, const TGlobals& G, const char* Layout, int Count, char** Codes)
{
  if (!G.KeyboardManager) return Fail("the compositor offers no virtual keyboards");
  uint32_t size = 0;
  const int fd = KeymapFile(Layout, size);
  if (fd < 0) return Fail("cannot make the keymap of that layout");
  wl_proxy* keyboard = wl_proxy_marshal_constructor(G.KeyboardManager, 0, &kKeyboardInterface, G.Seat, nullptr);
  wl_proxy_marshal(keyboard, KeyboardKeymap, uint32_t(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1), fd, size);
  close(fd);
  uint32_t time = 0;
  for (int i = 0; i < Count; ++i) {
    const uint32_t code = uint32_t(std::strtoul(Codes[i], nullptr, 10));
    wl_proxy_marshal(keyboard, KeyboardKey, ++time, code, uint32_t(WL_KEYBOARD_KEY_STATE_PRESSED));
    wl_proxy_marshal(keyboard, KeyboardKey, ++time, code, uint32_t(WL_KEYBOARD_KEY_STATE_RELEASED));
  }
  // Handled by the compositor before the keyboard goes with the connection.
  const int status = wl_display_roundtrip(Display) < 0 ? Fail("the compositor closed the connection") : 0;
  wl_proxy_destroy(keyboard);
  return status;
}

int HoldPointer(wl_display* Display, const TGlobals& G)
{
  if (!G.PointerManager) return Fail("the compositor offers no virtual pointers");
  wl_proxy* pointer = wl_proxy_marshal_constructor(G.PointerManager, 0, &kPointerInterface, G.Seat, nullptr);
  if (wl_display_roundtrip(Display) < 0) {
    wl_proxy_destroy(pointer);
    return Fail("the compositor closed the connection");
  }
  std::puts("ready");
  std::fflush(stdout);
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wl_display_get_fd(Display), POLLIN, 0}};
  for (bool plugged = true; plugged;) {
    if (poll(fds, 2, -1) < 0) break;
    char c;
    if (fds[0].revents && read(STDIN_FILENO, &c, 1) <= 0) plugged = false;
    if (fds[1].revents && wl_display_dispatch(Display) < 0) plugged = false;
  }
  wl_proxy_destroy(pointer);
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  const std::string command = argc > 1 ? argv[1] : "";
  if (command != "pointer" && !(command == "keys" && argc > 2)) {
    std::fputs("usage: wayland_input pointer | wayland_input keys LAYOUT CODE...\n", stderr);
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return Fail("cannot reach the compositor (WAYLAND_DISPLAY)");
  TGlobals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  int status = 1;
  if (!globals.Seat)
    status = Fail("the compositor has no seat");
  else if (command == "pointer")
    status = HoldPointer(display, globals);
  else
    status = TypeKeys(display, globals, argv[2], argc - 3, argv + 3);
  for (wl_proxy* p : {globals.KeyboardManager, globals.PointerManager, reinterpret_cast<wl_proxy*>(globals.Seat)})
    if (p) wl_proxy_destroy(p);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return status;
}
