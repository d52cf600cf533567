/*
 * Hands out the one shared announcer through the singleton helper.
 */
#include "platform/ui/Announcements.h"

#include "platform/sys/Singleton.h"

namespace mirevo::ui {

Announcements& Announcements::shared() { return sys::Singleton<Announcements>::get(); }

}  // namespace mirevo::ui
