/*
 * Picks the kind of store from the start of the address; the schemes are matched in lower case
 * only, and other text is a file path.
 */
#include "server/ReportStore.h"

#include "server/PostgresReportStore.h"
#include "server/SqliteReportStore.h"

std::unique_ptr<ReportStore> ReportStore::Open(const std::string& db, const std::filesystem::path& dataFolder) {
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) {
    return std::make_unique<PostgresReportStore>(db);
  }
  std::filesystem::path file = db.empty() ? dataFolder / kDefaultFileName : std::filesystem::path(db);
  return std::make_unique<SqliteReportStore>(file);
}
