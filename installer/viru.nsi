; The viru installer: viru.exe of one architecture into Program Files (per
; machine) or the user's programs folder (per user), a Start-menu shortcut and
; an entry under "Apps and features"; the uninstaller takes all of it away.
;
; makensis -DVERSION=1.2.3 -DARCH=x64|x86 -DPROGRAM=<viru.exe> -DICON=<viru.ico>
;          -DPUBLISHER=<name> -DOUTFILE=<viru-setup.exe> viru.nsi
;
; Command line of the installer: /S silent, /AllUsers or /CurrentUser,
; /REPORTINI=<path> installs that file as the program's report settings
; (data\report.ini); without it no report settings are installed. A relative
; path is taken from the caller's current folder; a path that is not a
; readable file is refused (exit code 2) before anything is installed.
; /D=<folder>, last and unquoted, installs there in either mode.
; The uninstaller: /S silent.

Unicode true
SetCompressor /SOLID lzma

!macro VIRU_REQUIRE name
  !ifndef ${name}
    !error "define ${name} on the makensis command line"
  !endif
!macroend
!insertmacro VIRU_REQUIRE VERSION
!insertmacro VIRU_REQUIRE ARCH
!insertmacro VIRU_REQUIRE PROGRAM
!insertmacro VIRU_REQUIRE ICON
!insertmacro VIRU_REQUIRE PUBLISHER
!insertmacro VIRU_REQUIRE OUTFILE

!define APPNAME "viru"
!define UNINSTALL_LIST "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_LIST}\viru"

Name "${APPNAME}"
OutFile "${OUTFILE}"
BrandingText "${APPNAME} ${VERSION}"

; Per machine for administrators unless they choose otherwise, per user for
; everyone else; the choice is a page of its own and on the command line.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${APPNAME}"
; Each mode sets its own default folder over the one /D= gave.
!define MULTIUSER_INSTALLMODE_FUNCTION viru.KeepChosenDir
!if "${ARCH}" == "x64"
  !define MULTIUSER_USE_PROGRAMFILES64
!endif

!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include x64.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${APPNAME} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

Var ReportIni
Var ChosenDir

!macro VIRU_REGVIEW
  ; The uninstall entry of a 64-bit program belongs in the native registry view.
  !if "${ARCH}" == "x64"
    SetRegView 64
  !endif
!macroend

Function viru.KeepChosenDir
  ${If} $ChosenDir != ""
    StrCpy $INSTDIR $ChosenDir
  ${EndIf}
FunctionEnd

; viru.Refuse <message>: says why on the screen (or, silent, on the standard
; error of whoever started the installer) and ends with exit code 2.
Function viru.Refuse
  Exch $0
  MessageBox MB_ICONSTOP "$0" /SD IDOK
  ${If} ${Silent}
    System::Call 'kernel32::GetStdHandle(i -12) p .r1'
    ${If} $1 P<> 0
    ${AndIf} $1 P<> -1
      FileWrite $1 "viru-setup: $0$\r$\n"
    ${EndIf}
  ${EndIf}
  SetErrorLevel 2
  Quit
FunctionEnd
!macro VIRU_REFUSE message
  Push "${message}"
  Call viru.Refuse
!macroend

; The report settings named on the command line, checked and read now: the
; current folder is still the caller's, and nothing may be installed before
; the file is known to be good. The copy in $PLUGINSDIR is what gets
; installed.
Function viru.ReadReportIni
  StrCpy $ReportIni ""
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REPORTINI=" $1
  ${If} ${Errors}
    ; The whole option in quotes, as shells pass an argument with spaces.
    ${StrStr} $2 $0 '"/REPORTINI='
    ${If} $2 == ""
      Return
    ${EndIf}
    StrCpy $2 $2 "" 12
    StrCpy $1 ""
    StrCpy $3 0
    ${Do}
      StrCpy $4 $2 1 $3
      ${If} $4 == ""
        !insertmacro VIRU_REFUSE "The /REPORTINI= option has no closing quote."
      ${EndIf}
      ${If} $4 == '"'
        StrCpy $1 $2 $3
        ${Break}
      ${EndIf}
      IntOp $3 $3 + 1
    ${Loop}
  ${EndIf}
  ${If} $1 == ""
    !insertmacro VIRU_REFUSE "/REPORTINI= names no file."
  ${EndIf}
  ; A pattern would pick some file that matches, or several.
  StrCpy $3 0
  ${Do}
    StrCpy $4 $1 1 $3
    ${If} $4 == ""
      ${Break}
    ${ElseIf} $4 == "*"
    ${OrIf} $4 == "?"
      !insertmacro VIRU_REFUSE "The report settings file '$1' is a pattern, not a file."
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
  ClearErrors
  GetFullPathName $2 $1
  ${If} ${Errors}
  ${OrIf} $2 == ""
    !insertmacro VIRU_REFUSE "The report settings file '$1' does not exist."
  ${EndIf}
  ; A device name (NUL, CON, COM1, ...) resolves to \\.\<device>.
  StrCpy $3 $2 4
  ${If} $3 == "\\.\"
    !insertmacro VIRU_REFUSE "The report settings file '$1' is a device, not a file."
  ${EndIf}
  System::Call 'kernel32::GetFileAttributesW(w r2) i .r3'
  ${If} $3 = -1
    !insertmacro VIRU_REFUSE "The report settings file '$1' does not exist."
  ${EndIf}
  IntOp $3 $3 & 0x10
  ${If} $3 <> 0
    !insertmacro VIRU_REFUSE "The report settings file '$1' is a folder, not a file."
  ${EndIf}
  ; Whatever else the name leads to, only a file on a disk is taken.
  System::Call 'kernel32::CreateFileW(w r2, i 0x80000000, i 7, p 0, i 3, i 0, p 0) p .r3'
  ${If} $3 P= -1
    !insertmacro VIRU_REFUSE "The report settings file '$1' cannot be read."
  ${EndIf}
  System::Call 'kernel32::GetFileType(p r3) i .r4'
  System::Call 'kernel32::CloseHandle(p r3)'
  ${If} $4 <> 1
    !insertmacro VIRU_REFUSE "The report settings file '$1' is not a file."
  ${EndIf}
  InitPluginsDir
  ClearErrors
  CopyFiles /SILENT "$2" "$PLUGINSDIR\report.ini"
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "$PLUGINSDIR\report.ini"
    !insertmacro VIRU_REFUSE "The report settings file '$1' cannot be read."
  ${EndIf}
  StrCpy $ReportIni "$PLUGINSDIR\report.ini"
FunctionEnd

Function .onInit
  ; NSIS has put the folder of /D= into $INSTDIR (there is no default).
  StrCpy $ChosenDir $INSTDIR
  !if "${ARCH}" == "x64"
    ${IfNot} ${RunningX64}
      MessageBox MB_ICONSTOP "This is the 64-bit ${APPNAME}; this Windows is 32-bit." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  !endif
  !insertmacro VIRU_REGVIEW
  !insertmacro MULTIUSER_INIT
  Call viru.ReadReportIni
FunctionEnd

Section "viru"
  SetOutPath "$INSTDIR"
  File "/oname=viru.exe" "${PROGRAM}"
  ; The display-scaling settings and the artwork made for each scale.
  SetOutPath "$INSTDIR\data"
  File "${DATADIR}/dpiconfig.ini"
  File /r "${DATADIR}/dpiimg"
  SetOutPath "$INSTDIR"
  ${If} $ReportIni != ""
    CopyFiles /SILENT "$ReportIni" "$INSTDIR\data\report.ini"
    ${IfNot} ${FileExists} "$INSTDIR\data\report.ini"
      SetErrorLevel 2
      Abort "The report settings could not be copied."
    ${EndIf}
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\viru.exe" "" "$INSTDIR\viru.exe" 0

  ; The uninstaller is told the mode it was installed in, so that it cleans
  ; the same places whoever starts it.
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $1 "/AllUsers"
  ${Else}
    StrCpy $1 "/CurrentUser"
  ${EndIf}
  ; A fresh user's registry may have no list of installed programs yet: the
  ; entry remembers that this installer made it, so that the uninstaller
  ; takes it away again, and only then.
  ClearErrors
  EnumRegKey $2 SHCTX "${UNINSTALL_LIST}" 0
  ${If} ${Errors}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "ViruMadeList" 1
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\viru.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" $1'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" $1 /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $2 $3
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro VIRU_REGVIEW
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Uninstall"
  ; Only what the installer made: a file the user put beside the program
  ; keeps its folder.
  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  Delete "$INSTDIR\data\report.ini"
  Delete "$INSTDIR\data\dpiconfig.ini"
  RMDir /r "$INSTDIR\data\dpiimg"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\viru.exe"
  ; This runs from a temporary copy that the uninstall.exe the user started
  ; has just launched: that one may not have ended yet.
  StrCpy $0 0
  ${Do}
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
      ${Break}
    ${EndIf}
    IntOp $0 $0 + 1
    ${If} $0 >= 100
      Delete /REBOOTOK "$INSTDIR\uninstall.exe"
      ${Break}
    ${EndIf}
    Sleep 50
  ${Loop}
  RMDir "$INSTDIR"
  ReadRegDWORD $1 SHCTX "${UNINSTALL_KEY}" "ViruMadeList"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} $1 == 1
    DeleteRegKey /ifempty SHCTX "${UNINSTALL_LIST}"
  ${EndIf}
SectionEnd
