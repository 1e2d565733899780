// The entry store on a PostgreSQL server, through libpq: each connection with the store's
// statements prepared once.
#pragma once

#include <memory>
#include <string>

#include "server/EntryStore.h"

// Connects with a libpq address ("postgresql://user@host/db?..."), creates the schema or
// brings it up to date. Throws StoreError.
std::unique_ptr<EntryStore> OpenPostgresStore(const std::string& url, int connections);

// The address with any password in it replaced by "***", for logs and messages.
std::string WithoutPassword(const std::string& url);
