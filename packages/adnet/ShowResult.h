#pragma once

namespace quench::adnet {

// How a monetization-service ad ended: it could not be shown, the player closed it before the
// end, or it played to the end.
enum class ShowResult { Failed, Skipped, Finished };

}  // namespace quench::adnet
