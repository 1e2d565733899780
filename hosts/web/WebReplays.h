// The browser page's replays: each ranked game's replay kept on IndexedDB beside the data
// file and offered for download in a list of the page's own, below the window.
#pragma once

#include <filesystem>

// Lists the replays kept from earlier visits; a new one joins the list as it is kept.
void OfferKeptReplays(const std::filesystem::path& savedFolder);
