// Choosing the store by the scheme of the database address.
#include "server/EntryStore.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

// Picks the database backend from the address's prefix and passes on the connection count. An
// address with neither scheme throws StoreError before anything is opened.
std::unique_ptr<EntryStore> OpenEntryStore(std::string_view url, int connections) {
    if (url.starts_with("sqlite:")) {
        // Drops the seven characters of "sqlite:", so sqlite:ranking.db opens ranking.db.
        const std::string_view path = url.substr(7);
        if (path.empty()) throw StoreError("sqlite: needs a file name, as in sqlite:ranking.db");
        return OpenSqliteStore(std::string(path), connections);
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        return OpenPostgresStore(std::string(url), connections);
    }
    throw StoreError("the database is sqlite:PATH or postgresql://...");
}
