<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="da">
<context>
    <name>MakerCommandLine</name>
    <message>
        <source>Navnefilen %1 kan ikke læses som tekst i UTF-8.</source>
        <translation>The names file %1 cannot be read as UTF-8 text.</translation>
    </message>
    <message>
        <source>Der er %1 navne til %2 billeder.</source>
        <translation>There are %1 names for %2 pictures.</translation>
    </message>
    <message>
        <source>%1 mangler sin værdi</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>ukendt tilvalg %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>Brug --erstat for at erstatte den.</source>
        <translation>Use --erstat to replace it.</translation>
    </message>
    <message>
        <source>Billedserien er gemt i %1</source>
        <translation>The picture series is saved in %1</translation>
    </message>
    <message>
        <source>Brug: kavoli-serie [TILVALG] NAVN BILLEDE1 ... BILLEDE12
Laver billedserien NAVN til Kavoli af tolv billeder, i mappen som spillet viser den fra.
Hvert billede skæres til sit midterste kvadrat.

  --erstat          erstat en billedserie, der allerede har det navn
  --navne LISTE     hvad billederne viser, adskilt af komma, i billedernes orden:
                    &quot;Mormor,Hunden Bob,...&quot;
  --navne-fil FIL   hvad billederne viser, et navn på hver linje (UTF-8)
  -h, --help        vis denne hjælp

Uden navne får billederne navn efter deres filer (&quot;Bedstemor 80 år.jpg&quot; bliver
&quot;Bedstemor 80 år&quot;); et tomt navn gør det samme. Et filnavn, som et kamera, en telefon
eller en besked-app har lavet (&quot;IMG_20240612_141233.jpg&quot;), giver intet navn, og
spillet siger så &quot;billede 7&quot;. Skærmlæseren siger navnene i spillet.
Uden argumenter åbner vinduet &quot;Ny billedserie&quot;.

Brug: kavoli-serie --vindue [BILLEDE...]
Åbner vinduet &quot;Ny billedserie&quot; med billederne på pladserne, klar til at få navne
(sådan åbner filhåndteringen billeder med Kavoli billedserie).
</source>
        <translation>Usage: kavoli-serie [OPTION] NAME PICTURE1 ... PICTURE12
Makes the picture series NAME for Kavoli from twelve pictures, in the folder the game shows it from.
Each picture is cut to its middle square.

  --erstat          replace a picture series that already has that name
  --navne LIST      what the pictures show, separated by commas, in the pictures&apos; order:
                    &quot;Granny,Bob the dog,...&quot;
  --navne-fil FILE  what the pictures show, one name a line (UTF-8)
  -h, --help        show this help

Without names the pictures are named after their files (&quot;Granny 80 years.jpg&quot; gives
&quot;Granny 80 years&quot;); an empty name does the same. A file name that a camera, a phone
or a messenger made (&quot;IMG_20240612_141233.jpg&quot;) gives no name, and the game then
says &quot;picture 7&quot;. The screen reader says the names in the game.
Without arguments the window &quot;New picture series&quot; opens.

Usage: kavoli-serie --vindue [PICTURE...]
Opens the window &quot;New picture series&quot; with the pictures in its places, ready to be named
(this is how a file manager opens pictures with Kavoli picture series).
</translation>
    </message>
    <message>
        <source>Du har ingen hjemmemappe, så der er ingen mappe til dine egne billedserier. Sæt HOME til din hjemmemappe.</source>
        <translation>You have no home folder, so there is no folder for your own picture series. Set HOME to your home folder.</translation>
    </message>
</context>
<context>
    <name>MediaPlayer</name>
    <message>
        <source>Ingen fejl.</source>
        <translation>No error.</translation>
    </message>
    <message>
        <source>Musikfilen %1 findes ikke.</source>
        <translation>The music file %1 does not exist.</translation>
    </message>
    <message>
        <source>Musikfilen %1 er ødelagt eller ikke en MIDI-fil, som kan spilles.</source>
        <translation>The music file %1 is damaged or not a MIDI file that can be played.</translation>
    </message>
    <message>
        <source>Lydene til musikken mangler: filen %1 findes ikke.</source>
        <translation>The sounds for the music are missing: the file %1 does not exist.</translation>
    </message>
    <message>
        <source>Lydene til musikken kan ikke hentes fra filen %1.</source>
        <translation>The sounds for the music cannot be loaded from the file %1.</translation>
    </message>
    <message>
        <source>Musikken kan ikke gøres klar. Måske er der ikke hukommelse nok.</source>
        <translation>The music cannot be made ready. Perhaps there is not enough memory.</translation>
    </message>
    <message>
        <source>Der er ingen lydenhed at spille musikken på.</source>
        <translation>There is no sound device to play the music on.</translation>
    </message>
    <message>
        <source>Der er ikke åbnet noget musikstykke.</source>
        <translation>No piece of music is open.</translation>
    </message>
    <message>
        <source>Musikstykket kan ikke spilles.</source>
        <translation>The piece of music cannot be played.</translation>
    </message>
    <message>
        <source>Programmet FluidSynth, som spiller musikken, er ikke installeret.</source>
        <translation>FluidSynth, the program that plays the music, is not installed.</translation>
    </message>
    <message>
        <source>Musikfilen %1 kan ikke læses.</source>
        <translation>The music file %1 cannot be read.</translation>
    </message>
    <message>
        <source>Musikfilen %1 er for stor til at være et musikstykke.</source>
        <translation>The music file %1 is too large to be a piece of music.</translation>
    </message>
    <message>
        <source>Musikfilen %1 er for lang: den varer over en time.</source>
        <translation>The music file %1 is too long: it lasts over an hour.</translation>
    </message>
    <message>
        <source>Musikfilen %1 er for stille: der er over et minut uden toner.</source>
        <translation>The music file %1 is too quiet: it has over a minute without notes.</translation>
    </message>
    <message>
        <source>Musikfilen %1 har ingen toner.</source>
        <translation>The music file %1 has no notes.</translation>
    </message>
    <message>
        <source>Musikfilen %1 går i stå og kan ikke spilles.</source>
        <translation>The music file %1 stalls and cannot be played.</translation>
    </message>
    <message>
        <source>Ukendt fejl.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>OwnSeries</name>
    <message>
        <source>Billede %1 mangler i billedserien %2.</source>
        <translation>Picture %1 is missing from the picture series %2.</translation>
    </message>
    <message>
        <source>Der findes allerede en billedserie ved navn %1.</source>
        <translation>There is already a picture series called %1.</translation>
    </message>
    <message>
        <source>Der findes allerede en fil ved navn %1.</source>
        <translation>There is already a file called %1.</translation>
    </message>
    <message>
        <source>Kan ikke omdøbe billedserien %1: %2.</source>
        <translation>Cannot rename the picture series %1: %2.</translation>
    </message>
</context>
<context>
    <name>PhotoPicture</name>
    <message>
        <source>filen findes ikke</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>det er ikke en almindelig fil</source>
        <translation>it is not an ordinary file</translation>
    </message>
    <message>
        <source>filen kan ikke læses</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>filen er større end %1 MB</source>
        <translation>the file is larger than %1 MB</translation>
    </message>
    <message>
        <source>billedet er ikke helt, filen slutter for tidligt</source>
        <translation>the picture is incomplete: the file ends too early</translation>
    </message>
    <message>
        <source>filen er ikke et billede, programmet kan læse</source>
        <translation>the file is not a picture the program can read</translation>
    </message>
</context>
<context>
    <name>PhotoSlot</name>
    <message>
        <source>tom</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>henter %1</source>
        <translation>loading %1</translation>
    </message>
    <message>
        <source>Billede %1: %2</source>
        <translation>Picture %1: %2</translation>
    </message>
    <message>
        <source>%1
Tom</source>
        <translation>%1
Empty</translation>
    </message>
    <message>
        <source>%1
Henter…</source>
        <translation>%1
Loading…</translation>
    </message>
    <message>
        <source>Mellemrum vælger et billede, Delete fjerner det, piletasterne flytter firkanten, plus og minus gør den mindre og større.</source>
        <translation>Space chooses a picture, Delete removes it, the arrow keys move the square, plus and minus make it smaller and larger.</translation>
    </message>
    <message>
        <source>, uden navn</source>
        <translation>, no name</translation>
    </message>
    <message>
        <source>Træk: flyt
Hjul, + −: størrelse</source>
        <translation>Drag: move
Wheel, + −: size</translation>
    </message>
</context>
<context>
    <name>PictureNames</name>
    <message>
        <source>billede %1</source>
        <translation>picture %1</translation>
    </message>
    <message>
        <source>da</source>
        <comment>The code of this translation&apos;s language, as in its file name (en for kavoli_en). The game reads the names of a series&apos; pictures from navne.&lt;code&gt;.txt.</comment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>Nu spiller: %1</source>
        <translation>Now playing: %1</translation>
    </message>
</context>
<context>
    <name>ResultSave</name>
    <message>
        <source>den er skrivebeskyttet</source>
        <translation>it is read-only</translation>
    </message>
    <message>
        <source>der er ikke plads på disken</source>
        <translation>there is no space left on the disk</translation>
    </message>
    <message>
        <source>et andet Kavoli gemte i den for længe</source>
        <translation>another Kavoli was saving in it for too long</translation>
    </message>
    <message>
        <source>den er ikke en almindelig fil</source>
        <translation>it is not a plain file</translation>
    </message>
    <message>
        <source>den kan ikke læses</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <source>den er fuld</source>
        <translation>it is full</translation>
    </message>
    <message>
        <source>den kan ikke skrives</source>
        <translation>it cannot be written</translation>
    </message>
    <message>
        <source>Dit resultat kunne ikke gemmes i familiens liste %1: %2.
Du har ingen egen liste, for du har ingen hjemmemappe.
Tryk &quot;Færdig&quot; for at prøve igen.</source>
        <translation>Your result could not be saved in the family list %1: %2.
You have no list of your own, because you have no home folder.
Press &quot;Done&quot; to try again.</translation>
    </message>
    <message>
        <source>Dit resultat kunne ikke gemmes.
Familiens liste %1: %2.
Din egen liste %3: %4.
Tryk &quot;Færdig&quot; for at prøve igen.</source>
        <translation>Your result could not be saved.
The family list %1: %2.
Your own list %3: %4.
Press &quot;Done&quot; to try again.</translation>
    </message>
</context>
<context>
    <name>SeriesName</name>
    <message>
        <source>Billedserien skal have et navn.</source>
        <translation>The picture series needs a name.</translation>
    </message>
    <message>
        <source>Navnet må ikke indeholde tegnet /.</source>
        <translation>The name must not contain the character /.</translation>
    </message>
    <message>
        <source>Navnet må ikke være . eller ..</source>
        <translation>The name must not be . or ..</translation>
    </message>
    <message>
        <source>Navnet må ikke begynde med et punktum.</source>
        <translation>The name must not begin with a full stop.</translation>
    </message>
    <message>
        <source>Navnet %1 er musikkens mappe og kan ikke bruges.</source>
        <translation>The name %1 is the music&apos;s folder and cannot be used.</translation>
    </message>
    <message>
        <source>Navnet er for langt (højst %1 bytes).</source>
        <translation>The name is too long (at most %1 bytes).</translation>
    </message>
</context>
<context>
    <name>SeriesWriter</name>
    <message>
        <source>Der er ikke plads nok på disken til billedserien i mappen %1.</source>
        <translation>There is not enough room on the disk for the picture series in the folder %1.</translation>
    </message>
    <message>
        <source>Mappen %1 er skrivebeskyttet, så billedserien kan ikke gemmes der.</source>
        <translation>The folder %1 is write-protected, so the picture series cannot be saved there.</translation>
    </message>
    <message>
        <source>Kan ikke gemme billedserien i mappen %1: %2.</source>
        <translation>Cannot save the picture series in the folder %1: %2.</translation>
    </message>
    <message>
        <source>Billede %1 (%2) kan ikke bruges: %3.</source>
        <translation>Picture %1 (%2) cannot be used: %3.</translation>
    </message>
    <message>
        <source>En billedserie skal have præcis %1 billeder, ikke %2.</source>
        <translation>A picture series must have exactly %1 pictures, not %2.</translation>
    </message>
    <message>
        <source>Billedserien %1 findes allerede.</source>
        <translation>The picture series %1 already exists.</translation>
    </message>
    <message>
        <source>%1 er et link og kan ikke erstattes.</source>
        <translation>%1 is a link and cannot be replaced.</translation>
    </message>
    <message>
        <source>Der findes allerede en fil ved navn %1.</source>
        <translation>There is already a file called %1.</translation>
    </message>
    <message>
        <source>Kan ikke gemme billedserien som %1: %2.</source>
        <translation>Cannot save the picture series as %1: %2.</translation>
    </message>
</context>
<context>
    <name>SpokenWords</name>
    <message>
        <source>meget hurtigt</source>
        <translation>very fast</translation>
    </message>
    <message>
        <source>hurtigt</source>
        <translation>fast</translation>
    </message>
    <message>
        <source>mellem</source>
        <translation>medium</translation>
    </message>
    <message>
        <source>langsomt</source>
        <translation>slow</translation>
    </message>
    <message>
        <source>meget langsomt</source>
        <translation>very slow</translation>
    </message>
    <message>
        <source>da_DK</source>
        <comment>the locale of the spoken numbers</comment>
        <translation>en_GB</translation>
    </message>
    <message>
        <source>Sværhedsgrad %1 af 4, fra Øvede 0 til Begynder 4</source>
        <translation>Difficulty %1 of 4, from Expert 0 to Beginner 4</translation>
    </message>
    <message>
        <source>sekund</source>
        <translation>second</translation>
    </message>
    <message>
        <source>sekunder</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Billedhastighed %1, %2 %3</source>
        <translation>Picture speed %1, %2 %3</translation>
    </message>
    <message>
        <source>%1 point, sværhedsgrad %2</source>
        <translation>%1 points, difficulty %2</translation>
    </message>
    <message>
        <source>række %1, kolonne %2</source>
        <translation>row %1, column %2</translation>
    </message>
    <message>
        <source>%1, par</source>
        <translation>%1, pair</translation>
    </message>
    <message>
        <source>Ikke et par</source>
        <translation>Not a pair</translation>
    </message>
    <message>
        <source>Kortene er delt ud, %1</source>
        <translation>The cards are dealt, %1</translation>
    </message>
    <message>
        <source>Tid %1 af %2</source>
        <translation>Time %1 of %2</translation>
    </message>
    <message>
        <source>Tid %1 af %2, skynd dig</source>
        <translation>Time %1 of %2, hurry</translation>
    </message>
    <message>
        <source>%1 fundet</source>
        <translation>%1 found</translation>
    </message>
</context>
<context>
    <name>TAfslutForm</name>
    <message>
        <source>Afslut</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Vil du afslutte?</source>
        <translation>Quit the game?</translation>
    </message>
    <message>
        <source>Nej</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Spil videre</source>
        <translation>Keep playing</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nu har vi det lige så sjovt</source>
        <translation>And we were having such fun</translation>
    </message>
</context>
<context>
    <name>TBilledSerieForm</name>
    <message>
        <source>Vælg BilledeSerie</source>
        <translation>Choose a Picture Series</translation>
    </message>
    <message>
        <source>Dobbeltklik på billedserien</source>
        <translation>Double-click the picture series</translation>
    </message>
    <message>
        <source>Fortryd</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Behold den indlæste billedeserie</source>
        <translation>Keep the loaded picture series</translation>
    </message>
    <message>
        <source>Vælg</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Indlæs den valgte billedeserie</source>
        <translation>Load the chosen picture series</translation>
    </message>
    <message>
        <source>Ingen billedeserier.</source>
        <translation>No picture series.</translation>
    </message>
    <message>
        <source>Indlæst billedeserie: %1</source>
        <translation>Picture series loaded: %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Bland billederne og start nyt spil</source>
        <translation>Shuffle the pictures and start a new game</translation>
    </message>
    <message>
        <source>Vis alle billederne nu</source>
        <translation>Show all the pictures now</translation>
    </message>
    <message>
        <source>Musik</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Indstillinger</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Vælg billedeserie</source>
        <translation>Choose a picture series</translation>
    </message>
    <message>
        <source>De bedste Kavoli&apos;er</source>
        <translation>The best Kavoli players</translation>
    </message>
    <message>
        <source>Om Kavoli</source>
        <translation>About Kavoli</translation>
    </message>
    <message>
        <source>Afslut Kavoli</source>
        <translation>Quit Kavoli</translation>
    </message>
    <message>
        <source>Tid</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Tid: %1 af 100</source>
        <extracomment>What a screen reader says of the clock counter; %1 is the count.</extracomment>
        <translation>Time: %1 of 100</translation>
    </message>
    <message>
        <source>Indlæst billedeserie: Ingen</source>
        <translation>Picture series loaded: None</translation>
    </message>
    <message>
        <source>Indlæser billederne, Vent...</source>
        <translation>Loading the pictures, wait...</translation>
    </message>
    <message>
        <source>Fejl ved indlæsning af .BMP filer, fra  kataloget: %1</source>
        <translation>Error loading the .BMP files from the folder: %1</translation>
    </message>
    <message>
        <source>Flot! Du har fundet alle billederne.</source>
        <translation>Well done! You have found all the pictures.</translation>
    </message>
    <message>
        <source>Bravo... Tid: %1 ud af 100</source>
        <translation>Bravo... Time: %1 out of 100</translation>
    </message>
    <message>
        <source>Desværre! Tiden er gået! Du fandt: %1 par</source>
        <translation>Sorry! Time is up! Pairs found: %1</translation>
    </message>
    <message>
        <source>%1 er ikke fundet</source>
        <translation>%1 was not found</translation>
    </message>
    <message>
        <source>ErrorCode: %1</source>
        <translation>ErrorCode: %1</translation>
    </message>
    <message>
        <source> Billede hastighed </source>
        <translation> Picture speed </translation>
    </message>
    <message>
        <source>Hurtigt</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>Langsomt</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>Sæt hastigheden som den var</source>
        <translation>Set the speed back as it was</translation>
    </message>
    <message>
        <source> Sværhedsgrad </source>
        <translation> Difficulty </translation>
    </message>
    <message>
        <source>Øvede</source>
        <translation>Expert</translation>
    </message>
    <message>
        <source>Begynder</source>
        <translation>Beginner</translation>
    </message>
    <message>
        <source>Slå tiden fra</source>
        <translation>Switch the clock off</translation>
    </message>
    <message>
        <source>Nulstil tiden</source>
        <translation>Reset the clock</translation>
    </message>
    <message>
        <source>Sæt sværhedsgraden som den var</source>
        <translation>Set the difficulty back as it was</translation>
    </message>
    <message>
        <source> Skærm </source>
        <translation> Screen </translation>
    </message>
    <message>
        <source>Hvis din skærmopløsning er 640x480</source>
        <translation>If your screen resolution is 640x480</translation>
    </message>
    <message>
        <source>Hvis din skærmopløsning er 800x600 eller mere</source>
        <translation>If your screen resolution is 800x600 or more</translation>
    </message>
    <message>
        <source>Tryk her når du er færdig med at indstille</source>
        <translation>Click here when the settings are done</translation>
    </message>
    <message>
        <source>Tilbage til spillet</source>
        <translation>Back to the game</translation>
    </message>
    <message>
        <source>Tiden er slået fra</source>
        <translation>The clock is off</translation>
    </message>
    <message>
        <source>Musikken er slået fra</source>
        <translation>The music is off</translation>
    </message>
    <message>
        <source>Musikken spiller</source>
        <translation>The music is playing</translation>
    </message>
    <message>
        <source>Lyde</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>Lyde når kort vendes, par findes og tiden løber</source>
        <translation>Sounds when cards turn, pairs are found and time runs</translation>
    </message>
    <message>
        <source>Spillere</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>Hvor mange der spiller på skift</source>
        <translation>How many take turns at playing</translation>
    </message>
    <message>
        <source>Antal par</source>
        <translation>Pairs</translation>
    </message>
    <message>
        <source>Færre par giver færre og større kort</source>
        <translation>Fewer pairs give fewer and larger cards</translation>
    </message>
    <message>
        <source>Spiller %1</source>
        <translation>Player %1</translation>
    </message>
    <message>
        <source>Navn på spiller %1</source>
        <extracomment>What a screen reader calls a player&apos;s name field; %1 is the player&apos;s number.</extracomment>
        <translation>Name of player %1</translation>
    </message>
    <message>
        <source>%1s tur</source>
        <translation>%1&apos;s turn</translation>
    </message>
    <message>
        <source>%1&apos; tur</source>
        <translation>%1&apos; turn</translation>
    </message>
    <message>
        <source>Ikke et par. %1</source>
        <extracomment>Told when a mismatch has turned back and the next player takes over; %1 is &quot;Idas tur&quot;.</extracomment>
        <translation>Not a pair. %1</translation>
    </message>
    <message>
        <source>Flot! Du fandt alle %1 par.</source>
        <translation>Well done! You found all %1 pairs.</translation>
    </message>
    <message>
        <source>%1 vandt!</source>
        <translation>%1 won!</translation>
    </message>
    <message>
        <source>Uafgjort!</source>
        <translation>A tie!</translation>
    </message>
    <message>
        <source>%1: %2 par</source>
        <translation>%1: %2 pairs</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <extracomment>A new deal of a game of several; %1 is &quot;Kortene er delt ud, A1&quot;, %2 is &quot;Idas tur&quot;.</extracomment>
        <translation>%1. %2</translation>
    </message>
</context>
<context>
    <name>TNavnForm</name>
    <message>
        <source>Du har fået plads hos: De bedste Kavoli&apos;er - Tillykke!</source>
        <translation>You&apos;re among The best Kavoli players - Congratulations!</translation>
    </message>
    <message>
        <source>Skriv dit navn:</source>
        <translation>Your name:</translation>
    </message>
    <message>
        <source>Færdig</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Færdig med, at skrive dit navn</source>
        <translation>Finished typing your name</translation>
    </message>
    <message>
        <source>Venter på listen: en anden kopi af Kavoli gemmer. Op til %1 sekunder.</source>
        <translation>Waiting for the list: another copy of Kavoli is saving. Up to %1 seconds.</translation>
    </message>
    <message>
        <source>Dit resultat er ikke gemt endnu. Vil du lukke uden at gemme det?</source>
        <translation>Your result has not been saved yet. Do you want to close without saving it?</translation>
    </message>
    <message>
        <source>Luk uden at gemme</source>
        <translation>Close without saving</translation>
    </message>
    <message>
        <source>Vent på listen</source>
        <translation>Wait for the list</translation>
    </message>
</context>
<context>
    <name>TOmForm</name>
    <message>
        <source>Programmeret af:</source>
        <translation>Programmed by:</translation>
    </message>
    <message>
        <source>Kavoli-holdet</source>
        <translation>The Kavoli team</translation>
    </message>
    <message>
        <source>Tegninger:</source>
        <translation>Drawings:</translation>
    </message>
    <message>
        <source>Musik:</source>
        <translation>Music:</translation>
    </message>
    <message>
        <source>Gamle børnesange</source>
        <translation>Old children&apos;s songs</translation>
    </message>
    <message>
        <source>Tilbage til spillet</source>
        <translation>Back to the game</translation>
    </message>
    <message>
        <source>Tast T på et kort: hør tiden</source>
        <translation>Press T on a card: hear the time</translation>
    </message>
</context>
<context>
    <name>TScoreForm</name>
    <message>
        <source>De bedste Kavoli&apos;er</source>
        <translation>The best Kavoli players</translation>
    </message>
    <message>
        <source>Point    Grad     Navn</source>
        <translation>Score    Level    Name</translation>
    </message>
    <message>
        <source>Tilbage til spillet</source>
        <translation>Back to the game</translation>
    </message>
    <message>
        <source>Familiens liste %1 kunne ikke bruges. Dit resultat er gemt i din egen liste: %2</source>
        <translation>The family&apos;s list %1 could not be used. Your result is saved in your own list: %2</translation>
    </message>
    <message>
        <source>Dit resultat kan ikke gemmes: du har ingen hjemmemappe og derfor ingen egen liste, og du kan ikke skrive i familiens liste %1. Sæt HOME til din hjemmemappe.</source>
        <translation>Your result cannot be saved: you have no home folder and so no list of your own, and you cannot write to the family list %1. Set HOME to your home folder.</translation>
    </message>
</context>
<context>
    <name>TSerieForm</name>
    <message>
        <source>Billeder (%1)</source>
        <translation>Pictures (%1)</translation>
    </message>
    <message>
        <source>Vælg billeder</source>
        <translation>Choose pictures</translation>
    </message>
    <message>
        <source>Søg i:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>Filnavn:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Filtype:</source>
        <translation>File type:</translation>
    </message>
    <message>
        <source>Åbn</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Fortryd</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Vil du lukke uden at gemme billedserien?</source>
        <translation>Close without saving the picture series?</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nej</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Ny billedserie</source>
        <translation>New picture series</translation>
    </message>
    <message>
        <source>&amp;Navn:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Navn på billedserien</source>
        <translation>Name of the picture series</translation>
    </message>
    <message>
        <source>Hvad viser billedet?</source>
        <translation>What is it?</translation>
    </message>
    <message>
        <source>Hvad viser billede %1?</source>
        <translation>What does picture %1 show?</translation>
    </message>
    <message>
        <source>&amp;Tilføj billeder…</source>
        <translation>&amp;Add pictures…</translation>
    </message>
    <message>
        <source>Vælg et eller flere billeder til de tomme pladser</source>
        <translation>Choose one or more pictures for the empty places</translation>
    </message>
    <message>
        <source>&amp;Skift billede…</source>
        <translation>&amp;Change picture…</translation>
    </message>
    <message>
        <source>Vælg et andet billede til den valgte plads</source>
        <translation>Choose another picture for the chosen place</translation>
    </message>
    <message>
        <source>&amp;Fjern billede</source>
        <translation>&amp;Remove picture</translation>
    </message>
    <message>
        <source>Fjern billedet fra den valgte plads</source>
        <translation>Remove the picture from the chosen place</translation>
    </message>
    <message>
        <source>&amp;Gem</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gem billedserien ved siden af spillet</source>
        <translation>Save the picture series beside the game</translation>
    </message>
    <message>
        <source>Gemt indtil nu</source>
        <translation>Saved so far</translation>
    </message>
    <message>
        <source>Besked</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Billedserien %1 findes allerede. Vil du erstatte den?</source>
        <translation>The picture series %1 already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Erstat</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Der er kun plads til %1 billeder; %2 kom ikke med.</source>
        <translation>There is only room for %1 pictures; %2 were left out.</translation>
    </message>
    <message>
        <source>Vent, til alle billeder er hentet.</source>
        <translation>Wait until all the pictures are loaded.</translation>
    </message>
    <message>
        <source>Gemmer…</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>Billedserien er gemt i %1.</source>
        <translation>The picture series is saved in %1.</translation>
    </message>
    <message>
        <source>Alle filer (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Vælg 12 billeder, eller træk dem hertil.</source>
        <translation>Choose 12 pictures, or drag them here.</translation>
    </message>
    <message>
        <source>Kortet viser firkanten i hvert billede. Træk i billedet for at flytte den, og drej musehjulet for at gøre den mindre eller større. Med tasterne: pilene flytter, + og − ændrer størrelsen.</source>
        <translation>The card shows the square in each picture. Drag the picture to move it, and turn the mouse wheel to make it smaller or larger. With the keys: the arrows move, + and − change the size.</translation>
    </message>
    <message>
        <source>Omdøb billedserie</source>
        <translation>Rename picture series</translation>
    </message>
    <message>
        <source>Nyt navn til billedserien %1:</source>
        <translation>New name for the picture series %1:</translation>
    </message>
    <message>
        <source>Omdøb</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Slet</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>&amp;Dine billedserier:</source>
        <translation>&amp;Your picture series:</translation>
    </message>
    <message>
        <source>Dine billedserier</source>
        <translation>Your picture series</translation>
    </message>
    <message>
        <source>&amp;Åbn</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Hent den valgte billedserie ind, så du kan ændre den</source>
        <translation>Open the chosen picture series so that you can change it</translation>
    </message>
    <message>
        <source>&amp;Omdøb…</source>
        <translation>&amp;Rename…</translation>
    </message>
    <message>
        <source>Giv billedserien et andet navn</source>
        <translation>Give the picture series another name</translation>
    </message>
    <message>
        <source>Sl&amp;et…</source>
        <translation>&amp;Delete…</translation>
    </message>
    <message>
        <source>Læg billedserien i papirkurven</source>
        <translation>Move the picture series to the wastebasket</translation>
    </message>
    <message>
        <source>N&amp;y</source>
        <translation>Ne&amp;w</translation>
    </message>
    <message>
        <source>Begynd på en ny billedserie</source>
        <translation>Start a new picture series</translation>
    </message>
    <message>
        <source>Intet navn</source>
        <translation>No name</translation>
    </message>
    <message>
        <source>Billedserien %1 er hentet. Skift billeder og navne, og gem den igen med &quot;Gem&quot;.</source>
        <translation>The picture series %1 is open. Change pictures and names, and save it again with &quot;Save&quot;.</translation>
    </message>
    <message>
        <source>Billedserien %1 hedder nu %2.</source>
        <translation>The picture series %1 is now called %2.</translation>
    </message>
    <message>
        <source>Vil du slette billedserien %1? Den lægges i papirkurven.</source>
        <translation>Do you want to delete the picture series %1? It goes to the wastebasket.</translation>
    </message>
    <message>
        <source>Billedserien %1 ligger nu i papirkurven.</source>
        <translation>The picture series %1 is now in the wastebasket.</translation>
    </message>
    <message>
        <source>Billedserien %1 kan ikke lægges i en papirkurv. Vil du slette den for altid?</source>
        <translation>The picture series %1 cannot go to a wastebasket. Do you want to delete it for good?</translation>
    </message>
    <message>
        <source>Billedserien %1 kunne ikke slettes helt.</source>
        <translation>The picture series %1 could not be deleted completely.</translation>
    </message>
    <message>
        <source>Billedserien %1 er slettet.</source>
        <translation>The picture series %1 is deleted.</translation>
    </message>
    <message>
        <source>Billedet har intet navn endnu, så skærmlæseren siger &quot;%1&quot;. Skriv, hvad billedet viser.</source>
        <translation>The picture has no name yet, so the screen reader says &quot;%1&quot;. Type what the picture shows.</translation>
    </message>
    <message>
        <source>Billedserien %1</source>
        <translation>Picture series %1</translation>
    </message>
</context>
<context>
    <name>TopList</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Cannot create file %1</translation>
    </message>
</context>
</TS>
