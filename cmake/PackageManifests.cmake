# Writes the package managers' manifests for a release beside its zips:
#   <OUT>/winget/Nimbar.Nimbar.yaml, .installer.yaml, .locale.en-US.yaml
#     (a winget manifest set: the zip, with the launcher in it as a portable
#     program whose folder goes on the PATH, so that it runs from the folder
#     that holds its settings and NB.dll)
#   <OUT>/scoop/nimbar.json (a Scoop manifest)
#   cmake -DVERSION=<version> -DZIP32=<win32 zip> -DZIP64=<win64 zip> -DOUT=<folder>
#         [-DURL=<folder URL the zips are downloaded from>] -P PackageManifests.cmake
# Each names the zips by URL and SHA-256 (read from the zips given).
#
# What the programs write in their folder, which Scoop must keep across
# updates (persist), is NB.ini (the settings, the run box's history among
# them) and NBCmd.txt (the command file: the launcher's first start copies
# it from nbcmd.example, the editor saves it); the user's own skins and
# language files go into skin\ and Lng\. Scoop keeps a persisted file as a
# hard link to its store; Nimbar saves a file by writing a new one and moving
# it over the old, which leaves the store's copy behind, so the manifest
# copies both files back into the store before a version is removed.
cmake_minimum_required(VERSION 3.20)
foreach(var VERSION ZIP32 ZIP64 OUT)
  if(NOT ${var})
    message(FATAL_ERROR "PackageManifests.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT URL)
  set(URL "http://nimbar.example.org/download/${VERSION}")
endif()
string(REGEX REPLACE "/+$" "" URL "${URL}")

set(id Nimbar.Nimbar)
set(homepage "http://nimbar.example.org/")
set(publisher "the Nimbar developers")
set(summary "A command launcher in the notification area: a menu of your programs, documents and folders")
set(description "Nimbar waits in the notification area and opens a menu of your programs, documents and folders with a click or a hotkey. The menu comes from a plain text file in which folder entries unfold into cascading menus. A run box, skins, language files and a tree editor for the command file come with it, and it runs from its own folder.")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../LICENSE.txt" copyright REGEX "^Copyright " LIMIT_COUNT 1)

foreach(bits 32 64)
  if(NOT EXISTS "${ZIP${bits}}")
    message(FATAL_ERROR "no zip ${ZIP${bits}}")
  endif()
  get_filename_component(name${bits} "${ZIP${bits}}" NAME)
  file(SHA256 "${ZIP${bits}}" hash${bits})
  set(url${bits} "${URL}/${name${bits}}")
endforeach()

# A YAML scalar in single quotes, which hold any text but a quote, written twice.
function(yaml_text out text)
  string(REPLACE "'" "''" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

# winget: version, installer and default locale files.
set(header "# Made by scripts/release.sh (cmake/PackageManifests.cmake) for Nimbar ${VERSION}.\n")
set(common "PackageIdentifier: ${id}\nPackageVersion: '${VERSION}'\n")
string(TOUPPER "${hash32}" winhash32)
string(TOUPPER "${hash64}" winhash64)
file(WRITE "${OUT}/winget/${id}.yaml" "${header}${common}"
  "DefaultLocale: en-US\n"
  "ManifestType: version\n"
  "ManifestVersion: 1.6.0\n")
file(WRITE "${OUT}/winget/${id}.installer.yaml" "${header}${common}"
  "InstallerType: zip\n"
  "NestedInstallerType: portable\n"
  "NestedInstallerFiles:\n"
  "  - RelativeFilePath: Nimbar.exe\n"
  "    PortableCommandAlias: nimbar\n"
  "  - RelativeFilePath: NBMenuCfg.exe\n"
  "    PortableCommandAlias: nbmenucfg\n"
  "ArchiveBinariesDependOnPath: true\n"
  "Installers:\n"
  "  - Architecture: x86\n"
  "    InstallerUrl: ${url32}\n"
  "    InstallerSha256: ${winhash32}\n"
  "  - Architecture: x64\n"
  "    InstallerUrl: ${url64}\n"
  "    InstallerSha256: ${winhash64}\n"
  "ManifestType: installer\n"
  "ManifestVersion: 1.6.0\n")
foreach(field publisher summary description copyright)
  yaml_text(y_${field} "${${field}}")
endforeach()
file(WRITE "${OUT}/winget/${id}.locale.en-US.yaml" "${header}${common}"
  "PackageLocale: en-US\n"
  "Publisher: ${y_publisher}\n"
  "PublisherUrl: ${homepage}\n"
  "PackageName: Nimbar\n"
  "PackageUrl: ${homepage}\n"
  "License: MIT\n"
  "Copyright: ${y_copyright}\n"
  "ShortDescription: ${y_summary}\n"
  "Description: ${y_description}\n"
  "Tags:\n"
  "  - launcher\n"
  "  - menu\n"
  "  - tray\n"
  "  - portable\n"
  "ManifestType: defaultLocale\n"
  "ManifestVersion: 1.6.0\n")

# Scoop. Its hook scripts are PowerShell lines; $dir is the version's folder,
# $persist_dir the store of persisted files.
set(persist NB.ini NBCmd.txt Lng skin)
set(pre_install
  "# The first install makes the settings and command files as the launcher's first start"
  "# would, so that they are kept as files"
  "if (!(Test-Path \"$persist_dir\\NBCmd.txt\")) {"
  "    Copy-Item \"$dir\\nbcmd.example\" \"$dir\\NBCmd.txt\""
  "}"
  "if (!(Test-Path \"$persist_dir\\NB.ini\")) {"
  "    [IO.File]::WriteAllBytes(\"$dir\\NB.ini\", [byte[]](0xFF, 0xFE))"
  "}")
set(post_install
  "# The release's own language files and skins join the user's in the kept folders"
  "foreach ($folder in 'Lng', 'skin') {"
  "    if (Test-Path \"$dir\\$folder.original\") {"
  "        Copy-Item \"$dir\\$folder.original\\*\" \"$dir\\$folder\" -Recurse -Force"
  "        Remove-Item \"$dir\\$folder.original\" -Recurse -Force"
  "    }"
  "}")
set(pre_uninstall
  "# Nimbar saves a file by moving a new one over it, which parts it from the kept copy:"
  "# copy it back, read whole first, as it may still be that copy"
  "foreach ($file in 'NB.ini', 'NBCmd.txt') {"
  "    if (Test-Path \"$dir\\$file\") {"
  "        $bytes = [IO.File]::ReadAllBytes(\"$dir\\$file\")"
  "        [IO.File]::WriteAllBytes(\"$persist_dir\\$file\", $bytes)"
  "    }"
  "}")

# A JSON array of JSON strings.
function(json_strings out)
  set(array "[]")
  set(i 0)
  foreach(item IN LISTS ARGN)
    string(REPLACE "\\" "\\\\" item "${item}")
    string(REPLACE "\"" "\\\"" item "${item}")
    string(JSON array SET "${array}" ${i} "\"${item}\"")
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} "${array}" PARENT_SCOPE)
endfunction()

set(json "{}")
string(JSON json SET "${json}" version "\"${VERSION}\"")
string(JSON json SET "${json}" description "\"${summary}\"")
string(JSON json SET "${json}" homepage "\"${homepage}\"")
string(JSON json SET "${json}" license "\"MIT\"")
string(JSON json SET "${json}" architecture
  "{\"64bit\": {\"url\": \"${url64}\", \"hash\": \"${hash64}\"}, \"32bit\": {\"url\": \"${url32}\", \"hash\": \"${hash32}\"}}")
json_strings(array ${pre_install})
string(JSON json SET "${json}" pre_install "${array}")
json_strings(array ${post_install})
string(JSON json SET "${json}" post_install "${array}")
json_strings(array ${pre_uninstall})
string(JSON json SET "${json}" pre_uninstall "${array}")
string(JSON json SET "${json}" shortcuts
  "[[\"Nimbar.exe\", \"Nimbar\"], [\"NBMenuCfg.exe\", \"Nimbar command editor\"]]")
json_strings(array ${persist})
string(JSON json SET "${json}" persist "${array}")
file(WRITE "${OUT}/scoop/nimbar.json" "${json}\n")
message(STATUS "manifests for ${name32} and ${name64} in ${OUT}")
