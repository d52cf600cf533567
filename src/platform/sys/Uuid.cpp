/*
 * Generates a random UUID with libuuid and returns its upper-case text form.
 */
#include "platform/sys/Uuid.h"

#include <uuid/uuid.h>

namespace mirevo::sys {

std::string newUuidText() {
  uuid_t uuid;
  uuid_generate_random(uuid);
  // Holds 36 characters plus the terminating null.
  char text[37];
  uuid_unparse_upper(uuid, text);
  return text;
}

}  // namespace mirevo::sys
