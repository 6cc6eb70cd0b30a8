// Typing in the desktop program as a user sees it: the time from a key press entering the X
// server to the changed pixels on the screen, measured outside the program. bench/key_latency.sh
// starts Xvfb and the program on a long document and runs this; by hand:
//   DISPLAY=:N build/bench/bench_key_latency [KEYS_PER_PLACE]
// The program's main window must be on that display. The window is moved to the top left and
// sized 1000 x 860; letters, Backspace and Enter are typed at the start, in the middle (the
// scroll bar dragged half way, then a click in the text) and at the end of the document.
// A key counts as shown when the X server reports (through its DAMAGE extension) that it has
// drawn into the screen an area wider than a caret's blink (a change at most 3 pixels wide is
// the caret and is waited through) and every further piece of drawing that follows within 5 ms. The server tells when it has drawn, so the benchmark sleeps
// meanwhile instead of grabbing and comparing the screen: it takes no processor time from the
// program it measures, and the time is exact to the event's delivery.
// Goal: p95 under 16 ms on a quiet machine.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1000;
constexpr int kHeight = 860;

double Ms(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

struct Target {
  Display* display;
  Window root;
  int damageEvent = 0;  // the DAMAGE extension's first event code
};

// The top-level window whose instance name is "lumentile" and that is mapped.
Window FindWindow(Display* d, Window w) {
  XClassHint hint;
  XWindowAttributes attrs;
  if (XGetClassHint(d, w, &hint)) {
    const bool ours = hint.res_name && std::strcmp(hint.res_name, "lumentile") == 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (ours && XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable && attrs.width > 100) return w;
  }
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, w, &rootReturn, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(d, children[i]);
    if (children) XFree(children);
  }
  return found;
}

// Waits up to timeoutMs for the server to report drawing into the screen; returns the drawn
// area's width, or -1 when nothing was drawn in that time.
int NextDamageWidth(const Target& s, double timeoutMs) {
  const auto start = Clock::now();
  for (;;) {
    while (XPending(s.display)) {
      XEvent event;
      XNextEvent(s.display, &event);
      if (event.type == s.damageEvent + XDamageNotify) return reinterpret_cast<XDamageNotifyEvent&>(event).area.width;
    }
    const double left = timeoutMs - Ms(start, Clock::now());
    if (left <= 0) return -1;
    pollfd connection{ConnectionNumber(s.display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left) + 1);
  }
}

// Drops every report of drawing that has already arrived.
void ForgetDamage(const Target& s) {
  XSync(s.display, False);
  while (NextDamageWidth(s, 0) >= 0) {
  }
}

void Key(const Target& s, KeySym sym, bool control = false) {
  const KeyCode ctrl = XKeysymToKeycode(s.display, XK_Control_L);
  const KeyCode code = XKeysymToKeycode(s.display, sym);
  if (control) XTestFakeKeyEvent(s.display, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(s.display, code, True, CurrentTime);
  XTestFakeKeyEvent(s.display, code, False, CurrentTime);
  if (control) XTestFakeKeyEvent(s.display, ctrl, False, CurrentTime);
  XFlush(s.display);
}

void Click(const Target& s, int x, int y) {
  XTestFakeMotionEvent(s.display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(s.display, 1, True, CurrentTime);
  XTestFakeButtonEvent(s.display, 1, False, CurrentTime);
  XFlush(s.display);
}

void Drag(const Target& s, int x, int y, int toX, int toY) {
  XTestFakeMotionEvent(s.display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(s.display, 1, True, CurrentTime);
  for (int i = 1; i <= 10; ++i) {
    XTestFakeMotionEvent(s.display, -1, x + (toX - x) * i / 10, y + (toY - y) * i / 10, CurrentTime);
    XFlush(s.display);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XTestFakeButtonEvent(s.display, 1, False, CurrentTime);
  XFlush(s.display);
}

// Waits until the screen has not changed (beyond a blink) for quiet milliseconds.
void Settle(const Target& s, int quietMs = 300) {
  auto since = Clock::now();
  while (Ms(since, Clock::now()) < quietMs) {
    if (NextDamageWidth(s, quietMs - Ms(since, Clock::now())) > 3) since = Clock::now();
  }
}

// With KEY_LATENCY_TRACE set, the wall-clock time of an event on standard error, to line it up
// with a system-call trace of the program.
void Trace(const char* what, double ms) {
  if (!std::getenv("KEY_LATENCY_TRACE")) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "%s %ld.%06ld %.2f ms\n", what, static_cast<long>(now.tv_sec), now.tv_nsec / 1000, ms);
}

// Presses the key and returns the milliseconds until the screen shows it, or -1 after a second.
double Timed(const Target& s, KeySym sym) {
  ForgetDamage(s);
  const auto start = Clock::now();
  Key(s, sym);
  Trace("key", 0);
  for (;;) {
    const int width = NextDamageWidth(s, 1000 - Ms(start, Clock::now()));
    if (width < 0) return -1;
    if (width > 3) break;
    // A blink of the caret: wait for the next drawing.
  }
  // The program may draw its update in several pieces (the text, the scroll bar, the caret):
  // the key is shown when the last piece is, i.e. when no more drawing follows for a while.
  constexpr double kBurstGapMs = 5;
  double last = Ms(start, Clock::now());
  while (NextDamageWidth(s, kBurstGapMs) >= 0) last = Ms(start, Clock::now());
  Trace("seen", last);
  return last;
}

struct Stats {
  double median, p95, max;
};

Stats Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back()};
}

struct KeyTimes {
  std::vector<double> letters, backspaces, enters;
  int missed = 0;
};

// Letters, with a Backspace every tenth key and an Enter every twenty-fifth.
KeyTimes Type(const Target& s, int keys) {
  KeyTimes times;
  for (int i = 0; i < keys; ++i) {
    const KeySym sym = i % 25 == 24 ? XK_Return : i % 10 == 9 ? XK_BackSpace : XK_a;
    const double ms = Timed(s, sym);
    if (ms < 0) {
      ++times.missed;
      continue;
    }
    (sym == XK_Return ? times.enters : sym == XK_BackSpace ? times.backspaces : times.letters).push_back(ms);
  }
  return times;
}

void Report(const char* where, const KeyTimes& times) {
  const std::pair<const char*, const std::vector<double>*> kinds[] = {
      {"letter", &times.letters}, {"backspace", &times.backspaces}, {"enter", &times.enters}};
  for (const auto& [kind, ms] : kinds) {
    if (ms->empty()) continue;
    const Stats st = Summarise(*ms);
    std::printf("%-7s %-9s n=%3zu  median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", where, kind, ms->size(), st.median,
                st.p95, st.max);
  }
  if (times.missed) std::printf("%-7s %d keys showed no change within a second\n", where, times.missed);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int keys = argc > 1 ? std::atoi(argv[1]) : 100;
  Target s{XOpenDisplay(nullptr), 0};
  if (!s.display) {
    std::fprintf(stderr, "cannot open the display %s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
    return 2;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(s.display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "the X server has no XTEST extension\n");
    return 2;
  }
  s.root = DefaultRootWindow(s.display);
  int damageError;
  if (!XDamageQueryExtension(s.display, &s.damageEvent, &damageError)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 2;
  }
  // Every drawing into any window of the screen, one event per drawn rectangle.
  XDamageCreate(s.display, s.root, XDamageReportRawRectangles);
  Window window = 0;
  for (int tries = 0; tries < 300 && !window; ++tries) {
    window = FindWindow(s.display, s.root);
    if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!window) {
    std::fprintf(stderr, "no lumentile window on the display\n");
    return 2;
  }
  XMoveResizeWindow(s.display, window, 0, 0, kWidth, kHeight);
  XRaiseWindow(s.display, window);
  XSetInputFocus(s.display, window, RevertToParent, CurrentTime);
  XSync(s.display, False);
  Settle(s, 1000);

  // The text area: below the menu and tool bars, left of the scroll bar.
  const int textX = kWidth / 2, textY = kHeight / 2;
  Click(s, textX, textY);
  Settle(s);
  Key(s, XK_Home, true);
  Settle(s);
  Report("start", Type(s, keys));

  // The middle: the scroll bar's handle (at the top of its track after Ctrl+Home) dragged
  // half way down, then a click in the text.
  Key(s, XK_Home, true);
  Settle(s);
  const int barX = kWidth - 8, trackTop = 50, trackBottom = kHeight - 45;
  Drag(s, barX, trackTop + 6, barX, (trackTop + trackBottom) / 2);
  Settle(s);
  Click(s, textX, textY);
  Settle(s);
  Report("middle", Type(s, keys));

  Key(s, XK_End, true);
  Settle(s);
  Report("end", Type(s, keys));
  XCloseDisplay(s.display);
  return 0;
}
