// Setting up, reaching and removing a throwaway PostgreSQL server.
#include "server/testing/TempPostgres.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "server/testing/ServerProcess.h"

namespace {

constexpr const char* kDefaultBinaries = "/usr/lib/postgresql/15/bin";

}  // namespace

// An empty variable counts as unset. The destructor asks again, so the variable must still lead to
// a pg_ctl then.
std::string TempPostgres::BinaryFolder() {
    const char* chosen = std::getenv("PIPSQUARE_POSTGRES_BIN");
    return chosen && *chosen ? chosen : kDefaultBinaries;
}

TempPostgres::TempPostgres(bool quick) {
    const std::string bin = BinaryFolder();
    if (!std::filesystem::exists(bin + "/initdb")) {
        throw std::runtime_error("no PostgreSQL server programs in " + bin +
                                 " (Debian package postgresql)");
    }
    // PostgreSQL refuses to run as root: then its files belong to the postgres user.
    const bool root = geteuid() == 0;
    // Empty means that RunProgram keeps the current user. It is a member because the destructor
    // must stop the server under the same account.
    user_ = root ? "postgres" : "";
    // mkdtemp fills in the X's in place and makes the folder accessible to its owner alone.
    std::string pattern = (std::filesystem::temp_directory_path() / "pipsquare-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    if (root) {
        const struct passwd* account = getpwnam("postgres");
        // The folder belongs to root until now; without the change of owner, initdb could not
        // create the data folder in it.
        if (!account || chown(folder_.c_str(), account->pw_uid, account->pw_gid) != 0) {
            std::filesystem::remove_all(folder_);
            throw std::runtime_error("cannot hand " + folder_ + " to the postgres user");
        }
    }
    const std::string data = folder_ + "/data";
    // "trust" asks for no password, so the folder's permissions are what limits access to the
    // socket. The C locale makes text sort by bytes, whatever the machine's own locale is.
    if (RunProgram({bin + "/initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8",
                    "--locale=C", "--no-sync"},
                   user_) != 0) {
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("initdb failed in " + folder_);
    }
    // The empty listen_addresses turns TCP off, so servers side by side cannot clash over a port,
    // and -k puts the socket in the folder, where Url points.
    std::string settings = "-c listen_addresses='' -k " + folder_ + " -c max_connections=200";
    if (quick) settings += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    // -w returns only when the server accepts connections, or fails after 60 seconds, so databases
    // can be created as soon as the constructor is done.
    if (RunProgram({bin + "/pg_ctl", "-D", data, "-l", folder_ + "/server.log", "-o", settings,
                    "-w", "-t", "60", "start"},
                   user_) != 0) {
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("pg_ctl could not start the server in " + folder_);
    }
}

// An immediate stop skips the final checkpoint, which is no loss as the data is deleted next. -w
// waits for the server to end before its files go.
TempPostgres::~TempPostgres() {
    RunProgram(
        {BinaryFolder() + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"},
        user_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string TempPostgres::Url(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + folder_ + "&user=postgres";
}

// Connects to the "postgres" database, as a database cannot be dropped from a connection to
// itself. Failures are gathered in `error` and thrown only at the end, so the connection is closed
// on each of these paths.
void TempPostgres::Administer(const std::string& statement, const std::string& name) {
    const std::string conninfo = "host=" + folder_ + " user=postgres dbname=postgres";
    PGconn* connection = PQconnectdb(conninfo.c_str());
    std::string error;
    // A failed attempt still yields a connection object, which holds the message and has to be
    // given to PQfinish.
    if (PQstatus(connection) != CONNECTION_OK) {
        error = PQerrorMessage(connection);
    } else {
        // The name goes into the statement as it is: small letters, digits and underscores,
        // within PostgreSQL's 63 characters.
        for (char c : name) {
            if (!std::islower(static_cast<unsigned char>(c)) &&
                !std::isdigit(static_cast<unsigned char>(c)) && c != '_') {
                error = "database names here are small letters, digits and underscores";
            }
        }
        // The loop above finds nothing wrong with an empty name, so the length is checked
        // separately.
        if (name.empty() || name.size() > 63) error = "database names here are 1 to 63 long";
        if (error.empty()) {
            const std::string sql =
                statement + " " + name + (statement.starts_with("DROP") ? " WITH (FORCE)" : "");
            PGresult* result = PQexec(connection, sql.c_str());
            if (PQresultStatus(result) != PGRES_COMMAND_OK) error = PQerrorMessage(connection);
            PQclear(result);
        }
    }
    PQfinish(connection);
    if (!error.empty()) throw std::runtime_error(statement + " " + name + ": " + error);
}

// A name already in use makes the server refuse, which surfaces as an exception, so an address is
// returned only for a database just made.
std::string TempPostgres::CreateDatabase(const std::string& name) {
    Administer("CREATE DATABASE", name);
    return Url(name);
}

void TempPostgres::DropDatabase(const std::string& name) {
    Administer("DROP DATABASE", name);
}
