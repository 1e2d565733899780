// The entry store in one SQLite file: write-ahead log, one connection per serving thread
// and one for the writer.
#pragma once

#include <memory>
#include <string>

#include "server/EntryStore.h"

// Opens or creates the file and brings its schema up to date. Throws StoreError.
std::unique_ptr<EntryStore> OpenSqliteStore(const std::string& path, int connections);
