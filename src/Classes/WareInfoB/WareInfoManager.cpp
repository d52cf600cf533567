/*
 * Returns the one process-wide instance kept by the singleton holder.
 */
#include "Classes/WareInfoB/WareInfoManager.h"

#include "platform/sys/Singleton.h"

namespace mirevo {

WareInfoManager& WareInfoManager::shareWareInfoManager() { return sys::Singleton<WareInfoManager>::get(); }

}  // namespace mirevo
