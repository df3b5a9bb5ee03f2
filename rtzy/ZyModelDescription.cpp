/*
 * Parses the line-based model description into an rtzyModel and writes it out. Each line loses its
 * "#" comment and surrounding blanks, its first word picks a statement, and the Parser adds to the
 * last mesh in the model, so statement order decides which mesh a vertex or triangle belongs to.
 * FinishMesh checks a mesh when the next "mesh" starts and once more after the last line.
 * WriteModelFromDescription chains reading, parsing and an atomic write of the saved model.
 */
#include "rtzy/ZyModelDescription.h"

#include "platform/win32/WholeFile.h"
#include "rtzy/store/ZyFiles.h"

#include <charconv>
#include <vector>

namespace {

std::string_view Trim(std::string_view text)
{
    // "\r" is trimmed so files with CRLF line ends parse the same as files with LF line ends.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits off the first word; the rest stays in text, trimmed.
std::string_view NextWord(std::string_view& text)
{
    text = Trim(text);
    const auto end = text.find_first_of(" \t");
    const auto word = text.substr(0, end);
    // With no blank left the rest becomes empty; otherwise it is trimmed so the next word starts
    // at once.
    text = end == std::string_view::npos ? std::string_view {} : Trim(text.substr(end));
    return word;
}

template<typename Number>
bool ParseNumbers(std::string_view text, std::vector<Number>& numbers, std::size_t count)
{
    numbers.clear();
    while (!Trim(text).empty()) {
        const auto word = NextWord(text);
        Number value {};
        // from_chars must consume the whole word, so "1.5x", or "-1" for an unsigned number, fails
        // instead of being cut short.
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size())
            return false;
        numbers.push_back(value);
    }
    // Too few and too many numbers both fail: "v 1 2" parses two values where three are needed.
    return numbers.size() == count;
}

class Parser {
public:
    explicit Parser(rtzyModel& model)
        : m_model(model)
    {
    }

    bool Statement(std::string_view keyword, std::string_view rest, std::string& error)
    {
        if (keyword == "model") {
            m_model.m_name = CString(rest);
            return true;
        }
        if (keyword == "mesh") {
            if (!FinishMesh(error))
                return false;
            m_model.m_meshes.push_back(std::make_unique<rtzyMesh>());
            m_model.m_meshes.back()->m_name = CString(rest);
            return true;
        }
        // Every statement other than "model" and "mesh" needs a current mesh, which is the last
        // one added.
        rtzyMesh* mesh = m_model.m_meshes.empty() ? nullptr : m_model.m_meshes.back().get();
        if (!mesh) {
            error = "'" + std::string(keyword) + "' before the first 'mesh'";
            return false;
        }
        std::vector<float> f;
        std::vector<std::uint32_t> u;
        if (keyword == "texture") {
            mesh->m_textureName = CString(rest);
        } else if (keyword == "translate") {
            if (!ParseNumbers(rest, f, 3))
                return Expected("three numbers", error);
            // Only elements 12 to 14 change and the rest of the matrix keeps its earlier values,
            // so "matrix" followed by "translate" replaces just the translation.
            std::copy(f.begin(), f.end(), mesh->m_matrix.begin() + 12);
        } else if (keyword == "matrix") {
            if (!ParseNumbers(rest, f, 16))
                return Expected("sixteen numbers", error);
            std::copy(f.begin(), f.end(), mesh->m_matrix.begin());
        } else if (keyword == "value") {
            if (!ParseNumbers(rest, u, 1))
                return Expected("one unsigned number", error);
            mesh->m_trailingValue = u[0];
        } else if (keyword == "v") {
            if (!ParseNumbers(rest, f, 3))
                return Expected("three numbers", error);
            mesh->m_vertices.push_back({ f[0], f[1], f[2] });
        } else if (keyword == "vt") {
            if (!ParseNumbers(rest, f, 2))
                return Expected("two numbers", error);
            mesh->m_texCoords.push_back({ f[0], f[1] });
        } else if (keyword == "f") {
            if (!ParseNumbers(rest, u, 3))
                return Expected("three vertex indices", error);
            mesh->m_triangles.push_back({ u[0], u[1], u[2] });
        } else if (keyword == "quad") {
            if (!ParseNumbers(rest, u, 4))
                return Expected("four vertex indices", error);
            mesh->m_triangles.push_back({ u[0], u[1], u[2] });
            // Both triangles share the diagonal a-c: "quad 0 1 2 3" gives 0 1 2 and 0 2 3.
            mesh->m_triangles.push_back({ u[0], u[2], u[3] });
        } else {
            error = "unknown statement '" + std::string(keyword) + "'";
            return false;
        }
        return true;
    }

    // Checks the mesh being finished against the rules of the model file.
    bool FinishMesh(std::string& error) const
    {
        // Checking only at the mesh's end lets "f" lines come before the vertices they name.
        if (m_model.m_meshes.empty())
            return true;
        const auto& mesh = *m_model.m_meshes.back();
        const std::string name(mesh.m_name.view());
        for (const auto& t : mesh.m_triangles) {
            // With 4 vertices, any index of 4 or more is rejected.
            if (t.v0 >= mesh.m_vertices.size() || t.v1 >= mesh.m_vertices.size() || t.v2 >= mesh.m_vertices.size()) {
                error = "mesh '" + name + "': a triangle names a vertex it does not have";
                return false;
            }
        }
        if (mesh.m_texCoords.size() > mesh.m_vertices.size()) {
            error = "mesh '" + name + "': more texture coordinates than vertices";
            return false;
        }
        return true;
    }

private:
    static bool Expected(const char* what, std::string& error)
    {
        error = std::string("expected ") + what;
        return false;
    }

    rtzyModel& m_model;
};

}

bool ParseModelDescription(std::string_view text, rtzyModel& model, std::string& error)
{
    Parser parser(model);
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++lineNumber;
        // Everything from the first "#" is dropped before trimming, even inside a name.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const auto keyword = NextWord(line);
        std::string message;
        if (!parser.Statement(keyword, line, message)) {
            error = "line " + std::to_string(lineNumber) + ": " + message;
            return false;
        }
    }
    std::string message;
    // A fault in the last mesh is reported with the last line's number, because the check runs
    // after reading ends.
    if (!parser.FinishMesh(message)) {
        error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    }
    return true;
}

bool WriteModelFromDescription(const std::string& descriptionPath, const std::string& modelPath, std::string& error)
{
    const auto text = win32::ReadWholeHostFile(descriptionPath);
    if (!text) {
        error = descriptionPath + ": cannot read";
        return false;
    }
    rtzyModel model;
    std::string message;
    // The file's bytes are viewed as text in place, with no encoding check.
    if (!ParseModelDescription({ reinterpret_cast<const char*>(text->data()), text->size() }, model, message)) {
        error = descriptionPath + ": " + message;
        return false;
    }
    if (!ZyWriteFileAtomically(modelPath, model.Save())) {
        error = modelPath + ": cannot write";
        return false;
    }
    return true;
}
