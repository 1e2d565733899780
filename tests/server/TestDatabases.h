// Tests run once on SQLite and once on a PostgreSQL of their own: a new, empty database for
// each case, and SQL run on it directly, as an older server or another program would.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "server/testing/TempPostgres.h"

// One PostgreSQL server for every case of the run.
inline TempPostgres& SharedPostgres() {
    static TempPostgres server(true);
    return server;
}

class DatabaseTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("pipsquare-database-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    bool OnPostgres() const { return GetParam() == "postgresql"; }

    // Its address: "sqlite:PATH" or a PostgreSQL one.
    std::string NewDatabase() {
        std::string name = "db_" + std::to_string(++databases_) + "_";
        for (char c : std::string(testing::UnitTest::GetInstance()->current_test_info()->name())) {
            const auto u = static_cast<unsigned char>(c);
            if (name.size() < 60)
                name += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_';
        }
        if (OnPostgres()) return SharedPostgres().CreateDatabase(name);
        return "sqlite:" + (folder_ / (name + ".db")).string();
    }

    void RunSql(const std::string& url, const std::string& sql) {
        if (OnPostgres()) {
            PGconn* pg = PQconnectdb(url.c_str());
            ASSERT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
            PGresult* result = PQexec(pg, sql.c_str());
            const auto status = PQresultStatus(result);
            EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
                << PQerrorMessage(pg);
            PQclear(result);
            PQfinish(pg);
            return;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(url.substr(7).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    std::filesystem::path folder_;
    int databases_ = 0;
};
