#include "reader/ui/keys.h"

#include "platform/console.h"
#include "reader/ui/screen_saver.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

int waitKey(UiContext& k) {
  const int timeout = k.config.get(cfg::saverTimeout);
  // A negative time (the number field takes a sign) would start the saver at every wait
  // and swallow every key: it means no saver, as 0 does.
  if (timeout <= 0) return k.console.readKey();

  std::int64_t idleSince = k.clock.seconds();
  for (;;) {
    // Block in slices instead of spinning, but keep the whole-second arithmetic: the saver
    // starts once more than saverTimeout seconds have passed.
    if (k.console.waitForKey(250)) return k.console.readKey();
    if (k.clock.seconds() - idleSince > timeout) {
      screenSaver(k);
      idleSince = k.clock.seconds();
    }
  }
}

void dropPendingEnter(UiContext& k) {
  while (k.console.keyWaiting()) {
    const int code = k.console.readKey();
    if (code != platform::key::kEnter) {
      k.console.pushBackKey(code);
      return;
    }
  }
}

}  // namespace kavrik
