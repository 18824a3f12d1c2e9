-- Synthetic rulebook for development and tests. It follows the layout of the
-- delivered rulebooks (table and column names, code texts, limit rows) but its
-- figures, texts and points are made up.
-- One statement per line group; every statement ends with ";" at a line end.

CREATE TABLE Disziplinen ( art CHAR(1), name VARCHAR(40) );
INSERT INTO Disziplinen VALUES ('2', 'Zweier-Kunstradfahren');
INSERT INTO Disziplinen VALUES ('1', 'Einer-Kunstradfahren');
INSERT INTO Disziplinen VALUES ('4', 'Vierer-Kunstradfahren');
INSERT INTO Disziplinen VALUES ('5', 'Vierer-Einradfahren');
INSERT INTO Disziplinen VALUES ('6', 'Sechser-Kunstradfahren');
INSERT INTO Disziplinen VALUES ('7', 'Sechser-Einradfahren');

-- Ak, lowest age, highest age, discipline ("0" = all), quota count
-- (0 = the class's own range), male name, female name.
CREATE TABLE Altersklassen ( Ak CHAR(1), von INTEGER, bis INTEGER, diszi CHAR(1), anzahl INTEGER, name_m VARCHAR(40), name_w VARCHAR(40) );
-- U9 is a class of singles and pairs only.
INSERT INTO Altersklassen VALUES ('1', 0, 8, '1', 0, 'Schüler U9', 'Schülerinnen U9');
INSERT INTO Altersklassen VALUES ('1', 0, 8, '2', 0, 'Schüler U9', 'Schülerinnen U9');
INSERT INTO Altersklassen VALUES ('2', 9, 10, '0', 0, 'Schüler U11', 'Schülerinnen U11');
INSERT INTO Altersklassen VALUES ('3', 11, 12, '0', 0, 'Schüler U13', 'Schülerinnen U13');
INSERT INTO Altersklassen VALUES ('4', 13, 14, '0', 0, 'Schüler U15', 'Schülerinnen U15');
INSERT INTO Altersklassen VALUES ('5', 0, 14, '0', 0, 'Schüler', 'Schülerinnen');
INSERT INTO Altersklassen VALUES ('6', 15, 18, '0', 0, 'Junioren U19', 'Juniorinnen U19');
INSERT INTO Altersklassen VALUES ('7', 19, 99, '0', 0, 'Elite Männer', 'Elite Frauen');
-- Young teams: a U13 team of four may take one member of U15 age, a U11 team
-- one of U13 age; a team of six may take two.
INSERT INTO Altersklassen VALUES ('3', 13, 14, '4', 1, '', '');
INSERT INTO Altersklassen VALUES ('3', 13, 14, '5', 1, '', '');
INSERT INTO Altersklassen VALUES ('3', 13, 14, '6', 2, '', '');
INSERT INTO Altersklassen VALUES ('3', 13, 14, '7', 2, '', '');
INSERT INTO Altersklassen VALUES ('2', 11, 12, '4', 1, '', '');
INSERT INTO Altersklassen VALUES ('2', 11, 12, '5', 1, '', '');
INSERT INTO Altersklassen VALUES ('2', 11, 12, '6', 2, '', '');
INSERT INTO Altersklassen VALUES ('2', 11, 12, '7', 2, '', '');
-- Pairs start in the open class from 17 on.
INSERT INTO Altersklassen VALUES ('7', 17, 99, '2', 0, 'Offene Klasse', 'Offene Klasse Frauen');

-- Maximum figures per discipline and age class; columns 4 and 5 bound the
-- figures on one wheel; -1 leaves the maximum to the program.
CREATE TABLE Figures ( diszi CHAR(1), ak CHAR(1), maximal INTEGER, bemerkung VARCHAR(40), einrad_min INTEGER, einrad_max INTEGER );
INSERT INTO Figures VALUES ('1', '3', 24, 'Schüler U13', 0, 0);
INSERT INTO Figures VALUES ('1', '7', 30, 'Elite', 0, 0);
INSERT INTO Figures VALUES ('2', '5', 20, 'Schüler', 5, 10);
INSERT INTO Figures VALUES ('2', '7', 25, 'Elite', 8, 14);
INSERT INTO Figures VALUES ('5', '7', -1, 'nach Programm', 0, 0);

-- The figure catalogue; Ziffer holds the points as numbers.
CREATE TABLE uebungen ( Nr VARCHAR(8), Text VARCHAR(200), Ziffer REAL );
INSERT INTO uebungen VALUES ('1001a', 'Reitsitz freihändig', 0.8);
INSERT INTO uebungen VALUES ('1001b', 'Reitsitz freihändig, rückwärts', 1.2);
INSERT INTO uebungen VALUES ('1002a', 'Damensitz vorwärts', 1.0);
INSERT INTO uebungen VALUES ('1012a', 'Standdrehung im Lenkerstand', 2.5);
INSERT INTO uebungen VALUES ('1012b', 'Standdrehung im Lenkerstand, freihändig', 3.1);
INSERT INTO uebungen VALUES ('1013a', 'Standdrehung auf dem Sattel', 2.7);
INSERT INTO uebungen VALUES ('1101a', 'Steiger vorwärts', 1.5);
INSERT INTO uebungen VALUES ('1102a', 'Steiger rückwärts', 2.0);
INSERT INTO uebungen VALUES ('1105a', 'Kehre im ''Rad'' rückwärts', 2.3);
INSERT INTO uebungen VALUES ('1145ba', 'Drehung 50% im Sattelstand', 4.6);
INSERT INTO uebungen VALUES ('1150a', 'Sattelstand 150 Grad gedreht', 3.4);
INSERT INTO uebungen VALUES ('1201a', 'Kunstfigur vorwärts mit Übergang aus dem Lenkerstand in den Sattelstand, danach rückwärts über das Hinterrad abgestiegen und wieder aufgenommen ohne Bodenberührung in einer einzigen ununterbrochenen Bewegung', 5.25);
INSERT INTO uebungen VALUES ('1301a', 'Schlussfigur Kopfstand', 6.0);
INSERT INTO uebungen VALUES ('2001a', 'Reitsitz zu zweit', 1.1);
INSERT INTO uebungen VALUES ('2001b', 'Reitsitz zu zweit, freihändig', 1.6);
INSERT INTO uebungen VALUES ('2010a', 'Standdrehung zu zweit', 2.8);
INSERT INTO uebungen VALUES ('2100a', 'Schulterstand auf dem Lenker', 3.9);
INSERT INTO uebungen VALUES ('2250a', 'Schlussfigur auf zwei Rädern', 5.5);
INSERT INTO uebungen VALUES ('2261a', 'Steiger auf einem Rad', 3.2);
INSERT INTO uebungen VALUES ('2262a', 'Steiger rückwärts auf einem Rad', 3.6);
INSERT INTO uebungen VALUES ('2300a', 'Kehre auf einem Rad', 4.1);
INSERT INTO uebungen VALUES ('2300b', 'Kehre auf einem Rad, freihändig', 4.4);
-- Enough pair figures of both kinds that every pairs class can fill its
-- one-wheel minimum, and that each limit of the class can be exceeded alone.
INSERT INTO uebungen VALUES ('2002a', 'Damensitz zu zweit', 1.3);
INSERT INTO uebungen VALUES ('2003a', 'Sattelsitz zu zweit, rückwärts', 1.7);
INSERT INTO uebungen VALUES ('2011a', 'Standdrehung zu zweit im Sattelstand', 3.1);
INSERT INTO uebungen VALUES ('2101a', 'Schulterstand auf dem Sattel', 4.2);
INSERT INTO uebungen VALUES ('2110a', 'Handstand auf dem Partner', 4.8);
INSERT INTO uebungen VALUES ('2120a', 'Kopfstand auf dem Partner', 5.0);
INSERT INTO uebungen VALUES ('2263a', 'Steiger auf einem Rad, Partner im Reitsitz', 3.4);
INSERT INTO uebungen VALUES ('2264a', 'Steiger auf einem Rad, Partner im Lenkerstand', 3.8);
INSERT INTO uebungen VALUES ('2265a', 'Steiger auf einem Rad, Kreis', 3.5);
INSERT INTO uebungen VALUES ('2301a', 'Kehre auf einem Rad, rückwärts', 4.3);
INSERT INTO uebungen VALUES ('2302a', 'Doppelkehre auf einem Rad', 4.9);
INSERT INTO uebungen VALUES ('2310a', 'Acht auf einem Rad', 3.9);
INSERT INTO uebungen VALUES ('2320a', 'Schulterstand auf einem Rad', 5.1);
INSERT INTO uebungen VALUES ('2330a', 'Steigerkreis auf einem Rad, freihändig', 4.6);
INSERT INTO uebungen VALUES ('2400a', 'Schlusssteiger auf einem Rad', 5.3);
INSERT INTO uebungen VALUES ('4001a', 'Kreis im Reitsitz', 0.9);
INSERT INTO uebungen VALUES ('4002a', 'Mühle im Reitsitz', 1.4);
INSERT INTO uebungen VALUES ('4101a', 'Stern im Steiger', 2.6);
INSERT INTO uebungen VALUES ('5001a', 'Kreis auf dem Einrad', 1.0);
INSERT INTO uebungen VALUES ('5002a', 'Mühle auf dem Einrad', 1.7);
INSERT INTO uebungen VALUES ('6001a', 'Kreis zu sechst', 1.2);
INSERT INTO uebungen VALUES ('6101a', 'Stern zu sechst im Steiger', 3.0);
INSERT INTO uebungen VALUES ('7001a', 'Kreis zu sechst auf dem Einrad', 1.3);
INSERT INTO uebungen VALUES ('7002a', 'Tor zu sechst auf dem Einrad', 2.2);

-- Turns on the spot: figure groups; a value below 1000 is the limit row
-- (first digit the discipline, last digit the limit).
CREATE TABLE Standdrehungen ( Nr VARCHAR(8) );
INSERT INTO Standdrehungen VALUES ('1012');
INSERT INTO Standdrehungen VALUES ('1013');
INSERT INTO Standdrehungen VALUES ('12');
INSERT INTO Standdrehungen VALUES ('2010');
INSERT INTO Standdrehungen VALUES ('2011');
INSERT INTO Standdrehungen VALUES ('21');

-- Single figures: figure numbers; a value below 1000 is the limit row.
CREATE TABLE einzeln ( Nr VARCHAR(8) );
INSERT INTO einzeln VALUES ('1101a');
INSERT INTO einzeln VALUES ('1102a');
INSERT INTO einzeln VALUES ('11');
INSERT INTO einzeln VALUES ('2261a');
INSERT INTO einzeln VALUES ('21');

-- Transitions: a figure and the figure groups that may follow it.
CREATE TABLE Folgeuebungen ( Nr VARCHAR(8), f1 INTEGER, f2 INTEGER, f3 INTEGER );
INSERT INTO Folgeuebungen VALUES ('1101a', 1102, 1105, NULL);
INSERT INTO Folgeuebungen VALUES ('1201a', 1301, NULL, NULL);
INSERT INTO Folgeuebungen VALUES ('2100a', 2250, 2261, 2262);
