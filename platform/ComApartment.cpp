/*
 * Reports success without doing any work or keeping any state.
 */
#include "platform/ComApartment.h"

namespace platform {

bool InitialiseComApartment() {
  return true;
}

}  // namespace platform
