// One usage record: the report's table name and its text fields in the order
// they were added.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CInfocData {
public:
    using Field = std::pair<std::wstring, std::wstring>;

    explicit CInfocData(std::wstring tableName = std::wstring()) : m_tableName(std::move(tableName)) {}
    virtual ~CInfocData() = default;

    [[nodiscard]] const std::wstring& TableName() const { return m_tableName; }
    void SetTableName(const std::wstring& tableName) { m_tableName = tableName; }

    // Appended in call order; a key may appear more than once (the last wins
    // in the report).
    [[nodiscard]] const std::vector<Field>& Fields() const { return m_fields; }
    void AddField(const std::wstring& key, const std::wstring& value) { m_fields.emplace_back(key, value); }

private:
    std::wstring m_tableName;
    std::vector<Field> m_fields;
};

// Appends a key and value to the record.
inline void AddField(CInfocData& record, const std::wstring& key, const std::wstring& value)
{
    record.AddField(key, value);
}
