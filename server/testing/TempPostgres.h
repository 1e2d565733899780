// A PostgreSQL server of its own in a temporary folder, reached through a Unix socket there:
// made with initdb, run with pg_ctl (as the postgres user when this process is root), and
// stopped and removed at the end.
#pragma once

#include <string>

class TempPostgres {
public:
    // `quick` gives up syncing to disk: for tests, where the database server never crashes.
    // Throws std::runtime_error with the reason when it cannot start.
    explicit TempPostgres(bool quick);
    TempPostgres(const TempPostgres&) = delete;
    TempPostgres& operator=(const TempPostgres&) = delete;
    ~TempPostgres();

    // A new, empty database; returns its libpq address.
    std::string CreateDatabase(const std::string& name);
    // Removes it, ending the connections to it.
    void DropDatabase(const std::string& name);
    std::string Url(const std::string& database) const;

    // Where initdb and pg_ctl are looked for.
    static std::string BinaryFolder();

private:
    void Administer(const std::string& statement, const std::string& name);

    std::string folder_;
    std::string user_;
};
