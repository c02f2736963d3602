<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>DialogQuestions</name>
    <message>
        <source>保存する</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存しない</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DrawMode</name>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>連続線を描きます</source>
        <translation>Draw a continuous line</translation>
    </message>
    <message>
        <source>イメージから色を吸い取ります</source>
        <translation>Pick a color from the picture</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>塗りつぶし</source>
        <translation>Fill an area</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>四角形を描きます</source>
        <translation>Draw a rectangle</translation>
    </message>
    <message>
        <source>Arc</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>円を描きます</source>
        <translation>Draw an ellipse</translation>
    </message>
    <message>
        <source>FillRect</source>
        <translation>Filled rectangle</translation>
    </message>
    <message>
        <source>四角形を描いて中を塗り潰します</source>
        <translation>Draw a filled rectangle</translation>
    </message>
    <message>
        <source>FillArc</source>
        <translation>Filled ellipse</translation>
    </message>
    <message>
        <source>円を描いて中を塗りつぶします</source>
        <translation>Draw a filled ellipse</translation>
    </message>
    <message>
        <source>選択したスコアのポイントを変更します</source>
        <translation>Move a point of the selected score</translation>
    </message>
    <message>
        <source>Bezire</source>
        <translation>Bezier</translation>
    </message>
    <message>
        <source>ベジェ曲線を描きます</source>
        <translation>Draw a Bezier curve</translation>
    </message>
    <message>
        <source>PolyFill</source>
        <translation>Filled polygon</translation>
    </message>
    <message>
        <source>Dot</source>
        <translation>Dot</translation>
    </message>
    <message>
        <source>点を描きます</source>
        <translation>Draw dots</translation>
    </message>
    <message>
        <source>Round</source>
        <translation>Rounded rectangle</translation>
    </message>
    <message>
        <source>角の丸い四角形を描きます</source>
        <translation>Draw a rounded rectangle</translation>
    </message>
    <message>
        <source>FilRound</source>
        <translation>Filled rounded rectangle</translation>
    </message>
    <message>
        <source>角の丸い四角形を描いて中を塗り潰します</source>
        <translation>Draw a filled rounded rectangle</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>扱える画像は一辺 %1 ピクセル、全体で %2 ピクセルまでです。</source>
        <translation>Pictures can be at most %1 pixels on a side and %2 pixels in all.</translation>
    </message>
    <message>
        <source>ファイルが途中で切れています</source>
        <translation>the file is cut short</translation>
    </message>
    <message>
        <source>ヘッダーの種類が分かりません</source>
        <translation>the header is of an unknown kind</translation>
    </message>
    <message>
        <source>画素がありません</source>
        <translation>it has no pixels</translation>
    </message>
    <message>
        <source>1 画素 %1 ビットは BMP の形式にありません</source>
        <translation>%1 bits per pixel is not a BMP format</translation>
    </message>
    <message>
        <source>圧縮された画素データが画像の途中で終わっています</source>
        <translation>the compressed pixel data ends before the picture is complete</translation>
    </message>
    <message>
        <source>セグメントの長さが正しくありません</source>
        <translation>a segment has an impossible length</translation>
    </message>
    <message>
        <source>画像データが途中で切れています</source>
        <translation>the picture data is cut short</translation>
    </message>
    <message>
        <source>画像データの前にフレームヘッダーがありません</source>
        <translation>there is no frame header before the picture data</translation>
    </message>
    <message>
        <source>画素の数がヘッダーと合いません</source>
        <translation>the number of pixels does not match the header</translation>
    </message>
    <message>
        <source>読み込めませんでした</source>
        <translation>it could not be read</translation>
    </message>
    <message>
        <source>スコア調整の数</source>
        <translation>The score adjustment count</translation>
    </message>
    <message>
        <source>拡大率（%）</source>
        <translation>The scale (%)</translation>
    </message>
    <message>
        <source>トラック番号</source>
        <translation>The track number</translation>
    </message>
    <message>
        <source>減色設定</source>
        <translation>The color reduction setting</translation>
    </message>
    <message>
        <source>1 本の線の点の数</source>
        <translation>The number of points in one line</translation>
    </message>
    <message>
        <source>座標</source>
        <translation>A coordinate</translation>
    </message>
    <message>
        <source>WebP の画質</source>
        <translation>The WebP quality</translation>
    </message>
    <message>
        <source>値</source>
        <translation>The value</translation>
    </message>
    <message>
        <source>クリップボードの画像</source>
        <translation>The picture on the clipboard</translation>
    </message>
    <message>
        <source>新しい画像</source>
        <translation>The new picture</translation>
    </message>
    <message>
        <source>スコア「%1」の画像</source>
        <translation>The picture of the score &quot;%1&quot;</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Windows メタファイル (.wmf) に収まりません: </source>
        <translation>This does not fit in a Windows metafile (.wmf): </translation>
    </message>
    <message>
        <source>拡張メタファイル (.emf) に収まりません: </source>
        <translation>This does not fit in an enhanced metafile (.emf): </translation>
    </message>
    <message>
        <source>1 本の線の点の数 %1 が %2 を超えています。</source>
        <translation>a line has %1 points, more than %2. </translation>
    </message>
    <message>
        <source>値 %1 が %2 から %3 までの範囲を外れています。</source>
        <translation>the value %1 is outside the range %2 to %3. </translation>
    </message>
    <message>
        <source>拡張メタファイル (.emf) で保存してください。</source>
        <translation>Please save it as an enhanced metafile (.emf).</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダが見つかりません</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>アクセスが許可されていません</source>
        <translation>access is not permitted</translation>
    </message>
    <message>
        <source>この操作は許可されていません</source>
        <translation>the operation is not permitted</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>ディスクの空き容量が足りません</source>
        <translation>there is not enough space on the disk</translation>
    </message>
    <message>
        <source>ディスクの使用量の上限を超えています</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>フォルダです</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>パスの途中にフォルダでないものがあります</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>同じ名前のものがすでにあります</source>
        <translation>something of the same name already exists</translation>
    </message>
    <message>
        <source>フォルダが空ではありません</source>
        <translation>the folder is not empty</translation>
    </message>
    <message>
        <source>入出力エラーが起きました</source>
        <translation>an input/output error occurred</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>there is not enough memory</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>シンボリックリンクのたどりが多すぎます</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>使用中です</source>
        <translation>it is busy</translation>
    </message>
    <message>
        <source>別のファイルシステムへは移せません</source>
        <translation>it cannot be moved to another file system</translation>
    </message>
    <message>
        <source>システムエラー %1</source>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>スコアデータが不整です</source>
        <translation>The score data is invalid</translation>
    </message>
    <message>
        <source>ファイル名が指定されていません。</source>
        <translation>No file name was given.</translation>
    </message>
    <message>
        <source>「%1」を開けません: %2。</source>
        <translation>Cannot open &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>「%1」を開けません。</source>
        <translation>Cannot open &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>「%1」を読み込めません: %2。</source>
        <translation>Cannot read &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>「%1」を読み込めません。</source>
        <translation>Cannot read &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>「%1」に書き込めません: %2。</source>
        <translation>Cannot write &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>「%1」に書き込めません。</source>
        <translation>Cannot write &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>フォルダ「%1」を作れません: %2。</source>
        <translation>Cannot create the folder &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>フォルダ「%1」を作れません。</source>
        <translation>Cannot create the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>「%1」はフォルダです。ファイルを選んでください。</source>
        <translation>&quot;%1&quot; is a folder. Please choose a file.</translation>
    </message>
    <message>
        <source>「%1」は普通のファイルではありません（パイプやデバイスは使えません）。</source>
        <translation>&quot;%1&quot; is not a regular file (pipes and devices cannot be used).</translation>
    </message>
    <message>
        <source>「%1」は読み込んだファイル「%2」と同じファイルなので、書き込みません。</source>
        <translation>&quot;%1&quot; is the same file as the input &quot;%2&quot;, so it is not written.</translation>
    </message>
    <message>
        <source>「%1」の書き込みは中断されました。ファイルは作られていません。</source>
        <translation>Writing &quot;%1&quot; was interrupted. No file was made.</translation>
    </message>
    <message>
        <source>「%1」は BMP 画像でも JPEG 画像でもありません。</source>
        <translation>&quot;%1&quot; is neither a BMP nor a JPEG picture.</translation>
    </message>
    <message>
        <source>「%1」は壊れた %2 画像です（%3）。</source>
        <translation>&quot;%1&quot; is a damaged %2 picture (%3).</translation>
    </message>
    <message>
        <source>%1は %2 × %3 ピクセルです。</source>
        <translation>%1 is %2 × %3 pixels. </translation>
    </message>
    <message>
        <source>「%1」を読み込めません: %2 画像を読む機能がありません。</source>
        <translation>Cannot read &quot;%1&quot;: this program cannot read %2 pictures.</translation>
    </message>
    <message>
        <source>%1 画像を作れませんでした。</source>
        <translation>The %1 picture could not be made.</translation>
    </message>
    <message>
        <source>画素のない画像は %1 ファイルに書き出せません。</source>
        <translation>A picture without pixels cannot be written to a %1 file.</translation>
    </message>
    <message>
        <source>画像が %1 × %2 ピクセルあり、%3 ファイルには大きすぎます。</source>
        <translation>The picture is %1 × %2 pixels, too large for a %3 file.</translation>
    </message>
    <message>
        <source>クリップボードを使えません。</source>
        <translation>The clipboard cannot be used.</translation>
    </message>
    <message>
        <source>%1 × %2 ピクセルの画像を作るメモリが足りません。</source>
        <translation>There is not enough memory for a picture of %1 × %2 pixels.</translation>
    </message>
    <message>
        <source>%1は %2 以上にしてください（%3 が指定されました）。</source>
        <translation>%1 must be at least %2 (%3 was given).</translation>
    </message>
    <message>
        <source>%1は %2 から %3 までにしてください（%4 が指定されました）。</source>
        <translation>%1 must be from %2 to %3 (%4 was given).</translation>
    </message>
    <message>
        <source>%1% に拡大すると画像が %2 × %3 ピクセルになります。</source>
        <translation>Scaled to %1%, the picture would be %2 × %3 pixels. </translation>
    </message>
    <message>
        <source>プログラム内部のエラーです（%1）。</source>
        <translation>An internal error of the program (%1).</translation>
    </message>
    <message>
        <source>メモリが足りません。</source>
        <translation>There is not enough memory.</translation>
    </message>
    <message>
        <source>「%1」は読める形式の画像ではありません。</source>
        <translation>&quot;%1&quot; is not a picture in a format this program reads.</translation>
    </message>
    <message>
        <source>「%1」は再生できる音声ファイルではありません。</source>
        <translation>&quot;%1&quot; is not a sound file this program can play.</translation>
    </message>
    <message>
        <source>「%1」は途中で切れています（%3 秒のうち %2 秒しかありません）。</source>
        <translation>&quot;%1&quot; is cut short: only %2 of its %3 seconds are there.</translation>
    </message>
    <message>
        <source>「%1」は音の入っていない音声ファイルです。</source>
        <translation>&quot;%1&quot; is a sound file without any sound in it.</translation>
    </message>
    <message>
        <source>曲の開始位置（ミリ秒）</source>
        <translation>The song&apos;s offset in milliseconds</translation>
    </message>
    <message>
        <source>曲の音量（%）</source>
        <translation>The song&apos;s volume in percent</translation>
    </message>
    <message>
        <source>スコアの後に保存された画像と曲</source>
        <translation>the pictures and the song stored after it</translation>
    </message>
    <message>
        <source>背景画像</source>
        <translation>the background picture</translation>
    </message>
    <message>
        <source>ペン画像</source>
        <translation>Pen Picture</translation>
    </message>
    <message>
        <source>マスク</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>曲</source>
        <translation>the song</translation>
    </message>
    <message>
        <source>その部分が壊れています</source>
        <translation>that part of the file is damaged</translation>
    </message>
    <message>
        <source>それを収めたブロックが壊れています</source>
        <translation>the block that holds them is damaged</translation>
    </message>
    <message>
        <source>新しい版のピルカドで保存されています</source>
        <translation>a newer version of pirukado wrote them</translation>
    </message>
    <message>
        <source>保存された画像が読めません</source>
        <translation>a stored picture cannot be read</translation>
    </message>
    <message>
        <source>読めません</source>
        <translation>they cannot be read</translation>
    </message>
    <message>
        <source>スコアは読み込みましたが、%1は読み込めませんでした（%2）。</source>
        <translation>The score was loaded, but %1 could not be loaded: %2.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>「%1」は空です。曲のファイルには音が入っていなければなりません。</source>
        <translation>&quot;%1&quot; is empty: a song file must hold a sound.</translation>
    </message>
    <message>
        <source>「%1」は %2 バイトあります。曲のファイルは %3 バイトまでです。</source>
        <translation>&quot;%1&quot; holds %2 bytes; a song file may hold at most %3 bytes.</translation>
    </message>
    <message>
        <source>スキャンが %1 個を超えています</source>
        <translation>it has more than %1 scans</translation>
    </message>
    <message>
        <source>画像の大きさに比べてデータが多すぎます</source>
        <translation>it holds far more data than a picture of its size needs</translation>
    </message>
    <message>
        <source>スキャンが画像の全体を含まずに終わっています</source>
        <translation>its scans end before the whole picture is coded</translation>
    </message>
    <message>
        <source>画素データの位置がヘッダーかパレットの中を指しています</source>
        <translation>its pixel data is said to start inside its headers or palette</translation>
    </message>
    <message>
        <source>画素の並びが行の端を超えています</source>
        <translation>a run of pixels goes past the end of its row</translation>
    </message>
    <message>
        <source>画素がパレットにない色番号 %1 を使っています</source>
        <translation>a pixel uses colour %1, past the end of its palette</translation>
    </message>
    <message>
        <source>動画の画質（CRF）</source>
        <translation>The video quality (CRF)</translation>
    </message>
    <message>
        <source>動画の拡大率</source>
        <translation>The video scale</translation>
    </message>
    <message>
        <source>フレームレート</source>
        <translation>The frame rate</translation>
    </message>
    <message>
        <source>フレーム番号</source>
        <translation>The frame number</translation>
    </message>
    <message>
        <source>動画の最大の幅と高さ</source>
        <translation>The largest video side</translation>
    </message>
    <message>
        <source>インストールされている FFmpeg ライブラリには %1 のエンコーダがありません。別の動画形式を選んでください。</source>
        <translation>The installed FFmpeg libraries have no %1 encoder; choose another video format.</translation>
    </message>
    <message>
        <source>画像が %1 × %2 ピクセルで、%3 の動画には大きすぎます。最大サイズを指定して小さくしてください。</source>
        <translation>The picture is %1 × %2 pixels, too large for %3 video; make it smaller with a largest size.</translation>
    </message>
    <message>
        <source>「%1」は %2 バイトしかなく、スコアファイルの %3 バイトに足りません</source>
        <translation>&quot;%1&quot; holds only %2 bytes, fewer than the %3 of a score file</translation>
    </message>
    <message>
        <source>「%1」はスコアファイルではありません（スコアファイルの印で始まっていません）</source>
        <translation>&quot;%1&quot; is not a score file (it does not begin with the score file&apos;s mark)</translation>
    </message>
    <message>
        <source>「%1」に記録された画像の大きさ %2 × %3 には画素がありません</source>
        <translation>the picture size %2 × %3 stored in &quot;%1&quot; has no pixels</translation>
    </message>
    <message>
        <source>「%1」は壊れています</source>
        <translation>&quot;%1&quot; is damaged</translation>
    </message>
    <message>
        <source>「%1」は壊れた画像です（%2）。</source>
        <translation>&quot;%1&quot; is a damaged picture (%2).</translation>
    </message>
    <message>
        <source>%1: %2。</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>「%1」は正しい XML ファイルではありません（%2 行目）。</source>
        <translation>&quot;%1&quot; is not a well-formed XML file (line %2).</translation>
    </message>
    <message>
        <source>「%1」は SVG の絵ではありません。</source>
        <translation>&quot;%1&quot; is not an SVG drawing.</translation>
    </message>
    <message>
        <source>「%1」は絵のファイルとして大きすぎます（%2 バイトまで）。</source>
        <translation>&quot;%1&quot; is too large for a drawing (at most %2 bytes).</translation>
    </message>
    <message>
        <source>「%1」は要素「%2」が自分自身を参照していて、終わりがありません。</source>
        <translation>&quot;%1&quot; refers to itself without end: the element &quot;%2&quot; is used inside itself.</translation>
    </message>
    <message>
        <source>「%1」は参照の入れ子が %2 段を超えています。</source>
        <translation>&quot;%1&quot; nests its references more than %2 deep.</translation>
    </message>
    <message>
        <source>「%1」は線と曲線が %2 個を超えています。</source>
        <translation>&quot;%1&quot; has more than %2 line and curve pieces.</translation>
    </message>
    <message>
        <source>「%1」の座標が %2 ピクセルを超えていて、描けません。</source>
        <translation>&quot;%1&quot; has a coordinate beyond %2 pixels, too large to draw.</translation>
    </message>
    <message>
        <source>「%1」にはスコアで描ける線や塗りがありません。</source>
        <translation>&quot;%1&quot; holds no line or filled shape that a score can draw.</translation>
    </message>
    <message>
        <source>「%1」にはなぞる線がありません（すべてしきい値より明るい画素です）。</source>
        <translation>&quot;%1&quot; has no dark lines to trace: every pixel is lighter than the threshold.</translation>
    </message>
    <message>
        <source>「%1」には明るい地がありません（すべてしきい値より暗い画素です）。</source>
        <translation>&quot;%1&quot; has no light ground: every pixel is darker than the threshold.</translation>
    </message>
    <message>
        <source>「%1」は読み込めません。</source>
        <translation>&quot;%1&quot; cannot be imported.</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>ピルカド絵描きうた</source>
        <translation>Pirukado Drawing Songs</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>SongSettingsDialog</name>
    <message>
        <source>曲の開始位置と音量</source>
        <translation>Song Offset and Volume</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>開始位置(&amp;O):</source>
        <translation>&amp;Offset:</translation>
    </message>
    <message>
        <source>音量(&amp;V):</source>
        <translation>&amp;Volume:</translation>
    </message>
    <message>
        <source>フレーム 1 が曲のどこから始まるか。負の値では曲より先に絵が始まります。</source>
        <translation>Where frame 1 starts in the song. With a negative value the drawing starts before the song.</translation>
    </message>
    <message>
        <source>フレームを拍に合わせる</source>
        <translation>Frames on the Beat</translation>
    </message>
    <message>
        <source>テンポ(&amp;T):</source>
        <translation>&amp;Tempo:</translation>
    </message>
    <message>
        <source>最初の拍が曲のどこにあるか</source>
        <translation>Where the first beat falls in the song</translation>
    </message>
    <message>
        <source>最初の拍(&amp;F):</source>
        <translation>&amp;First beat:</translation>
    </message>
    <message>
        <source>半拍ごと</source>
        <translation>Every half beat</translation>
    </message>
    <message>
        <source>1 拍ごと</source>
        <translation>Every beat</translation>
    </message>
    <message>
        <source>%1 拍ごと</source>
        <translation>Every %1 beats</translation>
    </message>
    <message>
        <source>フレームの長さ(&amp;E):</source>
        <translation>&amp;Each frame lasts:</translation>
    </message>
</context>
<context>
    <name>pirukado::AboutDialog</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Pirukado</translation>
    </message>
    <message>
        <source>ピルカド絵描きうた バージョン %1</source>
        <translation>Pirukado (drawing songs) version %1</translation>
    </message>
    <message>
        <source>このプログラムはフリーソフトウェアです。GNU 一般公衆利用許諾書 (GPL) バージョン 3、またはそれ以降のバージョンの条件の下で、再配布や改変ができます。法律が許す限り、保証は一切ありません。</source>
        <translation>This program is free software: you may redistribute and change it under the terms of the GNU General Public License (GPL), version 3 or any later version. There is NO WARRANTY, to the extent permitted by law.</translation>
    </message>
    <message>
        <source>使っているライブラリ:
%1</source>
        <translation>Libraries in use:
%1</translation>
    </message>
    <message>
        <source>設定の保存場所:
%1</source>
        <translation>Settings are kept in:
%1</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>pirukado::LineArtDialog</name>
    <message>
        <source>線画を読みこむ</source>
        <translation>Import Line Art</translation>
    </message>
    <message>
        <source>同時に描くペンの数(&amp;P)</source>
        <translation>&amp;Pens drawing at once</translation>
    </message>
    <message>
        <source>輪郭をすべて描いてから塗る(&amp;O)</source>
        <translation>Draw every &amp;outline before filling</translation>
    </message>
    <message>
        <source>線の許容誤差(&amp;T)</source>
        <translation>Line &amp;tolerance</translation>
    </message>
    <message>
        <source>速さで決める</source>
        <translation>By the pace</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>全体の時間(&amp;S)</source>
        <translation>Total time (&amp;s)</translation>
    </message>
    <message>
        <source> 秒 / 100 px</source>
        <translation> s / 100 px</translation>
    </message>
    <message>
        <source>描く速さ(&amp;A)</source>
        <translation>P&amp;ace</translation>
    </message>
    <message>
        <source>線とみなす暗さ(&amp;H)</source>
        <translation>Darkness t&amp;hreshold of lines</translation>
    </message>
    <message>
        <source> 画素</source>
        <translation> pixels</translation>
    </message>
    <message>
        <source>捨てる汚れの大きさ(&amp;K)</source>
        <translation>Drop dirt mar&amp;ks smaller than</translation>
    </message>
    <message>
        <source>図形 %1 個のうち %2 個を %3 セル、%4 フレームで描きます。線の許容誤差 %5 px、全体で %6 秒。</source>
        <translation>Draws %2 of %1 shapes in %3 cells over %4 frames. Line tolerance %5 px, %6 s in all.</translation>
    </message>
    <message>
        <source>スコアに入りきらない %1 個の図形は省きます。</source>
        <translation> %1 shapes that do not fit the score are left out.</translation>
    </message>
    <message>
        <source>描けないもの: %1</source>
        <translation> Not drawn: %1</translation>
    </message>
    <message>
        <source>計算しています...</source>
        <translation>Working it out...</translation>
    </message>
</context>
<context>
    <name>pirukado::MainWindow</name>
    <message>
        <source>発見しました</source>
        <translation>Point found.</translation>
    </message>
    <message>
        <source>終了してもよろしいですか?</source>
        <translation>Do you really want to quit?</translation>
    </message>
    <message>
        <source>ピルカド絵描きうた ver 1.53</source>
        <translation>Pirukado Drawing Songs ver 1.53</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>画像を読みこむ(&amp;O)</source>
        <translation>&amp;Open Picture</translation>
    </message>
    <message>
        <source>マスク画像を読みこむ(&amp;M)</source>
        <translation>Open &amp;Mask</translation>
    </message>
    <message>
        <source>アイコン画像を読みこむ(&amp;I)</source>
        <translation>Open Pen P&amp;icture</translation>
    </message>
    <message>
        <source>画像保存(&amp;S)</source>
        <translation>&amp;Save Picture</translation>
    </message>
    <message>
        <source>メタ形式でクリップボードへ(&amp;T)</source>
        <translation>Copy as Me&amp;tafile</translation>
    </message>
    <message>
        <source>スコアを読みこむ(&amp;C)</source>
        <translation>Load S&amp;core</translation>
    </message>
    <message>
        <source>スコアを保存する(&amp;A)</source>
        <translation>S&amp;ave Score</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>スコアのコピー(&amp;C)</source>
        <translation>&amp;Copy Score</translation>
    </message>
    <message>
        <source>スコアの切り取り(&amp;T)</source>
        <translation>Cu&amp;t Score</translation>
    </message>
    <message>
        <source>スコアの削除(&amp;D)</source>
        <translation>&amp;Delete Score</translation>
    </message>
    <message>
        <source>スコアの左右反転(&amp;W)</source>
        <translation>Flip Score &amp;Horizontally</translation>
    </message>
    <message>
        <source>スコアの上下反転(&amp;M)</source>
        <translation>Flip Score &amp;Vertically</translation>
    </message>
    <message>
        <source>スコアの左回転(&amp;L)</source>
        <translation>Rotate Score &amp;Left</translation>
    </message>
    <message>
        <source>スコアの右回転(&amp;R)</source>
        <translation>Rotate Score &amp;Right</translation>
    </message>
    <message>
        <source>スコアの全削除(&amp;A)</source>
        <translation>Delete &amp;All of the Score</translation>
    </message>
    <message>
        <source>クリップボードからイメージを作成(&amp;I)</source>
        <translation>P&amp;icture from Clipboard</translation>
    </message>
    <message>
        <source>グレーで輪郭抽出(&amp;G)</source>
        <translation>Contours in &amp;Grey</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ペンを表示する(&amp;P)</source>
        <translation>Show &amp;Pen</translation>
    </message>
    <message>
        <source>マウスポイントを表示する(&amp;N)</source>
        <translation>Show Poi&amp;nter</translation>
    </message>
    <message>
        <source>逆再生(&amp;R)</source>
        <translation>&amp;Reverse Play</translation>
    </message>
    <message>
        <source>レーザー表示(&amp;L)</source>
        <translation>Show &amp;Laser</translation>
    </message>
    <message>
        <source>マスク表示(&amp;M)</source>
        <translation>Show &amp;Mask</translation>
    </message>
    <message>
        <source>拡大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>縮小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>テスト再生(&amp;T)</source>
        <translation>&amp;Test Playback</translation>
    </message>
    <message>
        <source>オプション(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>高速減色(&amp;G)</source>
        <translation>&amp;Fast Color Reduction</translation>
    </message>
    <message>
        <source>サイズ最適化(&amp;S)</source>
        <translation>&amp;Size Optimization</translation>
    </message>
    <message>
        <source>透過GIF(&amp;T)</source>
        <translation>&amp;Transparent GIF</translation>
    </message>
    <message>
        <source>S最適化(&amp;P)</source>
        <translation>Skip &amp;Unchanged Pixels</translation>
    </message>
    <message>
        <source>常に全スコア描画(&amp;A)</source>
        <translation>Always Draw &amp;Whole Score</translation>
    </message>
    <message>
        <source>連続線をポリゴンにする(&amp;R)</source>
        <translation>Turn Line into &amp;Polygon</translation>
    </message>
    <message>
        <source>メタファイル</source>
        <translation>Metafile</translation>
    </message>
    <message>
        <source>塗りつぶしも行う</source>
        <translation>Include Fills</translation>
    </message>
    <message>
        <source>背景を塗りつぶす</source>
        <translation>Fill the Background</translation>
    </message>
    <message>
        <source>言語(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>コマンド</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>無地のイメージを新規作成</source>
        <translation>Make a new plain picture</translation>
    </message>
    <message>
        <source>画像読込</source>
        <translation>Open Picture</translation>
    </message>
    <message>
        <source>イメージに画像読み込み</source>
        <translation>Load a picture file as the picture</translation>
    </message>
    <message>
        <source>画像貼付け</source>
        <translation>Paste Picture</translation>
    </message>
    <message>
        <source>クリップボードから画像貼りつけ</source>
        <translation>Paste a picture from the clipboard</translation>
    </message>
    <message>
        <source>マスク読込</source>
        <translation>Open Mask</translation>
    </message>
    <message>
        <source>マスク画像読み込み</source>
        <translation>Load a mask picture</translation>
    </message>
    <message>
        <source>マスク貼付け</source>
        <translation>Paste Mask</translation>
    </message>
    <message>
        <source>クリップボードからマスク画像を貼りつけ</source>
        <translation>Paste a mask picture from the clipboard</translation>
    </message>
    <message>
        <source>ペン画像</source>
        <translation>Pen Picture</translation>
    </message>
    <message>
        <source>ペンの画像を読み込みます</source>
        <translation>Load the pen&apos;s picture</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>画像コピー</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>表示中の画像をクリップボードにコピーします</source>
        <translation>Copy the shown picture to the clipboard</translation>
    </message>
    <message>
        <source>スコア読込</source>
        <translation>Load Score</translation>
    </message>
    <message>
        <source>保存したスコアを読み込みます</source>
        <translation>Load a saved score</translation>
    </message>
    <message>
        <source>スコア保存</source>
        <translation>Save Score</translation>
    </message>
    <message>
        <source>スコアを保存します</source>
        <translation>Save the score</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>スコアコピー</source>
        <translation>Copy the selected score</translation>
    </message>
    <message>
        <source>貼りつけ</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>スコア貼りつけ</source>
        <translation>Paste the copied score</translation>
    </message>
    <message>
        <source>カット</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>スコアカット</source>
        <translation>Cut the selected score</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>スコア削除</source>
        <translation>Delete the selected score</translation>
    </message>
    <message>
        <source>ツール</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>マスク画像を消します</source>
        <translation>Hide the mask picture</translation>
    </message>
    <message>
        <source>マスク</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>マスク画像を表示します</source>
        <translation>Show the mask picture</translation>
    </message>
    <message>
        <source>描画色：クリックで色変更</source>
        <translation>Drawing color: click to change it</translation>
    </message>
    <message>
        <source>背景色：クリックで色変更</source>
        <translation>Background color: click to change it</translation>
    </message>
    <message>
        <source>そのスコアで使われた描画色です。クリックすると現在の描画色になります。</source>
        <translation>The drawing color of the current cell. Click to make it the drawing color.</translation>
    </message>
    <message>
        <source>描画色</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>スコアの色</source>
        <translation>Cell colors</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>ペンサイズ変更</source>
        <translation>Change the pen size</translation>
    </message>
    <message>
        <source>マウスの感度を変更します</source>
        <translation>Change the mouse sensitivity</translation>
    </message>
    <message>
        <source>ペンサイズ</source>
        <translation>Pen size</translation>
    </message>
    <message>
        <source>感度</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>ＧＩＦの待ち時間設定</source>
        <translation>The GIF wait of the frame</translation>
    </message>
    <message>
        <source>スコア調整の数を指定します</source>
        <translation>The count for Adjust Score</translation>
    </message>
    <message>
        <source>待ち時間</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>調整数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>減色設定</source>
        <translation>The color reduction setting</translation>
    </message>
    <message>
        <source>256デイザ</source>
        <translation>256 dithered</translation>
    </message>
    <message>
        <source>減色</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>サイズ最適化</source>
        <translation>Size optimization</translation>
    </message>
    <message>
        <source>透過GIF</source>
        <translation>Transparent GIF</translation>
    </message>
    <message>
        <source>S最適化</source>
        <translation>Skip unchanged</translation>
    </message>
    <message>
        <source>S最適化の色を指定します</source>
        <translation>Choose the color that marks unchanged pixels</translation>
    </message>
    <message>
        <source>ペン表示</source>
        <translation>Show pen</translation>
    </message>
    <message>
        <source>ペンの絵を表示します</source>
        <translation>Show the pen picture</translation>
    </message>
    <message>
        <source>ポインタ表示</source>
        <translation>Show pointer</translation>
    </message>
    <message>
        <source>ポインタのある位置に十字線を描きます</source>
        <translation>Draw a cross at the point&apos;s position</translation>
    </message>
    <message>
        <source>逆再生</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>レーザー</source>
        <translation>Laser</translation>
    </message>
    <message>
        <source>スコア調整</source>
        <translation>Adjust Score</translation>
    </message>
    <message>
        <source>描画済みスコアの間隔調整をします</source>
        <translation>Adjust the spacing of the recorded score</translation>
    </message>
    <message>
        <source>色セット</source>
        <translation>Set Colors</translation>
    </message>
    <message>
        <source>描画済みスコアの描画色を変更します</source>
        <translation>Change the colors of the recorded score</translation>
    </message>
    <message>
        <source>ペンセット</source>
        <translation>Set Pen Size</translation>
    </message>
    <message>
        <source>描画済みスコアのペンサイズを変更します</source>
        <translation>Change the pen size of the recorded score</translation>
    </message>
    <message>
        <source>ポイントセット</source>
        <translation>Set Point</translation>
    </message>
    <message>
        <source>設定済みアクションのポインタを指定位置にセットします</source>
        <translation>Move the recorded action&apos;s point to the position given</translation>
    </message>
    <message>
        <source>レーザー設定</source>
        <translation>Laser Settings</translation>
    </message>
    <message>
        <source>テスト</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>テスト表示します</source>
        <translation>Play the score in the test window</translation>
    </message>
    <message>
        <source>スコア</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Mode=</source>
        <translation>Mode=</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>フレームにセットされたアクションのポインタ位置です</source>
        <translation>The point of the action recorded in this frame</translation>
    </message>
    <message>
        <source>点X</source>
        <translation>Point X</translation>
    </message>
    <message>
        <source>点Y</source>
        <translation>Point Y</translation>
    </message>
    <message>
        <source>スコアの選択開始位置、終了位置、選択幅を表示しています</source>
        <translation>The first and last selected frame, and the selection&apos;s width</translation>
    </message>
    <message>
        <source>マウスのあるスコアの位置です</source>
        <translation>The score column under the mouse</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>スコア全消去</source>
        <translation>Clear Score</translation>
    </message>
    <message>
        <source>現在のスコアを全て消去します</source>
        <translation>Delete the whole score</translation>
    </message>
    <message>
        <source>表示する言語は、次にプログラムを起動したときから切り替わります。</source>
        <translation>The new language is used from the next start of the program.</translation>
    </message>
    <message>
        <source>アニメGIF</source>
        <translation>Animated GIF</translation>
    </message>
    <message>
        <source>ファイルを出力しました</source>
        <translation>The file has been written.</translation>
    </message>
    <message>
        <source>スコアを全部削除してもいいですか?</source>
        <translation>Delete the whole score?</translation>
    </message>
    <message>
        <source>ピルカドスコア</source>
        <translation>Pirukado score</translation>
    </message>
    <message>
        <source>P=%1</source>
        <translation>P=%1</translation>
    </message>
    <message>
        <source>L=%1 R=%2 W=%3</source>
        <translation>L=%1 R=%2 W=%3</translation>
    </message>
    <message>
        <source>トラック全体を選択(&amp;S)</source>
        <translation>&amp;Select Whole Tracks</translation>
    </message>
    <message>
        <source>クリップボードからマスク画像を作成(&amp;K)</source>
        <translation>&amp;Mask from Clipboard</translation>
    </message>
    <message>
        <source>マスク画像の輪郭抽出(&amp;E)</source>
        <translation>Trace Mask Co&amp;ntours</translation>
    </message>
    <message>
        <source>ツール(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>最小GIF(&amp;M)</source>
        <translation>S&amp;mallest GIF</translation>
    </message>
    <message>
        <source>ポイントの拡大縮小(&amp;K)</source>
        <translation>Sc&amp;ale Points</translation>
    </message>
    <message>
        <source>最小GIF</source>
        <translation>Smallest GIF</translation>
    </message>
    <message>
        <source>変化のない画素を透明にして最も小さいGIFにします（サイズ最適化だけの時に使えます）</source>
        <translation>Make unchanged pixels transparent for the smallest GIF (only with size optimization alone)</translation>
    </message>
    <message>
        <source>画像ファイル</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>すべてのファイル</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>クリップボードに画像がありません</source>
        <translation>There is no picture on the clipboard.</translation>
    </message>
    <message>
        <source>アニメWebP</source>
        <translation>Animated WebP</translation>
    </message>
    <message>
        <source>アニメPNG (APNG)</source>
        <translation>Animated PNG (APNG)</translation>
    </message>
    <message>
        <source>描いていくSVG</source>
        <translation>Self-drawing SVG</translation>
    </message>
    <message>
        <source>ドラッグで線を描きます</source>
        <translation>drag to draw a line</translation>
    </message>
    <message>
        <source>クリックで描画色、右クリックで背景色を吸い取ります</source>
        <translation>click to take the drawing color, right-click the background color</translation>
    </message>
    <message>
        <source>クリックで描画色、右クリックで背景色で塗りつぶします</source>
        <translation>click to fill with the drawing color, right-click with the background color</translation>
    </message>
    <message>
        <source>ドラッグで形を描きます</source>
        <translation>drag to draw the shape</translation>
    </message>
    <message>
        <source>ドラッグでストロークを動かし、右クリックでポイントを探します</source>
        <translation>drag to move a stroke, right-click to find a point</translation>
    </message>
    <message>
        <source>ドラッグでベジェ曲線の点を描きます</source>
        <translation>drag to draw the points of a Bezier curve</translation>
    </message>
    <message>
        <source>ドラッグで点を描きます</source>
        <translation>drag to draw dots</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>（前のストロークにつながります。離すには1フレーム空けてください）</source>
        <translation> (joins the stroke before; leave one frame empty to keep them apart)</translation>
    </message>
    <message>
        <source>トラック %1  フレーム %2</source>
        <translation>Track %1  Frame %2</translation>
    </message>
    <message>
        <source>選択 フレーム %1～%2（%3）</source>
        <translation>Selected frames %1-%2 (%3)</translation>
    </message>
    <message>
        <source> トラック %1～%2</source>
        <translation> tracks %1-%2</translation>
    </message>
    <message>
        <source>X=%1 Y=%2</source>
        <translation>X=%1 Y=%2</translation>
    </message>
    <message>
        <source>トラックの入れ替え</source>
        <translation>Exchange Tracks</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>取り消し: %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>取り消し</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>やり直し: %1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>やり直し</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>%1%2 — %3</source>
        <translation>%1%2 — %3</translation>
    </message>
    <message>
        <source>連続線の描画</source>
        <translation>Draw Line</translation>
    </message>
    <message>
        <source>塗りつぶし</source>
        <translation>Fill an area</translation>
    </message>
    <message>
        <source>四角形の描画</source>
        <translation>Draw Rectangle</translation>
    </message>
    <message>
        <source>円の描画</source>
        <translation>Draw Ellipse</translation>
    </message>
    <message>
        <source>塗りつぶした四角形の描画</source>
        <translation>Draw Filled Rectangle</translation>
    </message>
    <message>
        <source>塗りつぶした円の描画</source>
        <translation>Draw Filled Ellipse</translation>
    </message>
    <message>
        <source>ポイントの移動</source>
        <translation>Move Point</translation>
    </message>
    <message>
        <source>ベジェ曲線の描画</source>
        <translation>Draw Bezier Curve</translation>
    </message>
    <message>
        <source>点の描画</source>
        <translation>Draw Dots</translation>
    </message>
    <message>
        <source>角の丸い四角形の描画</source>
        <translation>Draw Rounded Rectangle</translation>
    </message>
    <message>
        <source>塗りつぶした角の丸い四角形の描画</source>
        <translation>Draw Filled Rounded Rectangle</translation>
    </message>
    <message>
        <source>描画</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>最近使ったスコア(&amp;R)</source>
        <translation>&amp;Recent Scores</translation>
    </message>
    <message>
        <source>最近使った画像(&amp;P)</source>
        <translation>Recent &amp;Pictures</translation>
    </message>
    <message>
        <source>ファイルが見つかりません:
%1

最近使ったファイルの一覧から外しました。</source>
        <translation>File not found:
%1

It has been taken off the list of recent files.</translation>
    </message>
    <message>
        <source>ファイルが見つかりません:
%1</source>
        <translation>File not found:
%1</translation>
    </message>
    <message>
        <source>「%1」への変更を保存しますか?</source>
        <translation>Save the changes to &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>曲(&amp;U)</source>
        <translation>So&amp;ng</translation>
    </message>
    <message>
        <source>曲を開く(&amp;O)...</source>
        <translation>&amp;Open Song...</translation>
    </message>
    <message>
        <source>曲の開始位置と音量(&amp;S)...</source>
        <translation>Song Offset and &amp;Volume...</translation>
    </message>
    <message>
        <source>曲を外す(&amp;R)</source>
        <translation>&amp;Remove Song</translation>
    </message>
    <message>
        <source>ピルカドスコア（スコアのみ・旧版用）</source>
        <translation>Pirukado score (score only, for older versions)</translation>
    </message>
    <message>
        <source>曲</source>
        <translation>the song</translation>
    </message>
    <message>
        <source>曲の開始位置</source>
        <translation>Song offset</translation>
    </message>
    <message>
        <source>曲の音量</source>
        <translation>Song volume</translation>
    </message>
    <message>
        <source>曲つき動画 MP4</source>
        <translation>Video with the song, MP4</translation>
    </message>
    <message>
        <source>曲つき動画 WebM</source>
        <translation>Video with the song, WebM</translation>
    </message>
    <message>
        <source>曲つきウェブページ</source>
        <translation>Web page with the song</translation>
    </message>
    <message>
        <source>動画を出力しています...</source>
        <translation>Writing the video...</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>画像が %1 × %2 ピクセルで、動画には大きすぎます。幅と高さを %3 ピクセル以内に縮小して出力しますか?</source>
        <translation>The picture is %1 × %2 pixels, too large for video. Scale it down to fit %3 pixels and write the video?</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>新しいスコア(&amp;N)</source>
        <translation>&amp;New Score</translation>
    </message>
    <message>
        <source>新しい背景(&amp;B)...</source>
        <translation>New &amp;Background...</translation>
    </message>
    <message>
        <source>新しい背景</source>
        <translation>New Background</translation>
    </message>
    <message>
        <source>アニメーション（GIF・WebP・PNG・SVG）、静止画、メタファイルを保存します</source>
        <translation>Save an animation (GIF, WebP, PNG, SVG), a still picture or a metafile</translation>
    </message>
    <message>
        <source>スコアの貼りつけ(&amp;P)</source>
        <translation>&amp;Paste Score</translation>
    </message>
    <message>
        <source>表示中のイメージコピー(&amp;O)</source>
        <translation>C&amp;opy Shown Picture</translation>
    </message>
    <message>
        <source>マスクを元に戻す(&amp;U)</source>
        <translation>&amp;Undo Mask Contours</translation>
    </message>
    <message>
        <source>設定を初期値に戻す(&amp;I)...</source>
        <translation>Reset Settings to Default&amp;s...</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About Pirukado</translation>
    </message>
    <message>
        <source>入力しました。キー操作はスコアに戻ります。</source>
        <translation>Entered. The keys go back to the score.</translation>
    </message>
    <message>
        <source>そのスコアで使われた背景色です。クリックすると現在の背景色になります。</source>
        <translation>The background color of the current cell. Click to make it the background color.</translation>
    </message>
    <message>
        <source>待ち時間 0 のコマを表示する長さ（1/100 秒）。テスト表示とすべての書き出しで使います。10 はブラウザが GIF の待ち時間 0 を再生する長さです</source>
        <translation>How long a frame without a wait is shown, in hundredths of a second, in the test playback and in every export. 10 is how long browsers show a GIF delay of 0</translation>
    </message>
    <message>
        <source>待ち0の長さ</source>
        <translation>Pace of no wait</translation>
    </message>
    <message>
        <source>正確な色</source>
        <translation>Exact colors</translation>
    </message>
    <message>
        <source>マスク画像がないので、輪郭は抽出できません。</source>
        <translation>There is no mask picture, so there are no contours to trace.</translation>
    </message>
    <message>
        <source>マスク画像の輪郭を抽出しました。</source>
        <translation>The mask picture&apos;s contours are traced.</translation>
    </message>
    <message>
        <source>静止画(&amp;P):</source>
        <translation>Still &amp;picture:</translation>
    </message>
    <message>
        <source>描画全体</source>
        <translation>The whole drawing</translation>
    </message>
    <message>
        <source>表示中のフレームまで</source>
        <translation>The frame shown</translation>
    </message>
    <message>
        <source>待ち時間が 2/100 秒より短い画像が %1 枚あります。ブラウザはこれを 10/100 秒で表示するため、GIF はスコアより遅く再生されます。
短いステップを次のステップとまとめて、GIF を作り直しますか?</source>
        <translation>%1 images have a delay under 2 hundredths of a second, which browsers show for 10: the GIF plays slower than the score.
Merge the short steps into the steps after them and make the GIF again?</translation>
    </message>
    <message>
        <source>選択範囲を %1 コマに調整しました。</source>
        <translation>The selection is re-timed into %1 frames.</translation>
    </message>
    <message>
        <source>選択範囲には調整で変わるものがありません。</source>
        <translation>Nothing in the selection changes by re-timing.</translation>
    </message>
    <message>
        <source>選択範囲のセルを現在の描画色と背景色にしました。</source>
        <translation>The selected cells now have the current drawing and background colors.</translation>
    </message>
    <message>
        <source>選択範囲に色の変わるセルがありません。</source>
        <translation>No selected cell changes its colors.</translation>
    </message>
    <message>
        <source>選択範囲のセルをペンの太さ %1 にしました。</source>
        <translation>The selected cells now have pen size %1.</translation>
    </message>
    <message>
        <source>選択範囲にペンの太さの変わるセルがありません。</source>
        <translation>No selected cell changes its pen size.</translation>
    </message>
    <message>
        <source>空のセルにはポイントがありません。</source>
        <translation>An empty cell has no point.</translation>
    </message>
    <message>
        <source>ポイントを X=%1 Y=%2 にしました。</source>
        <translation>The point is now X=%1 Y=%2.</translation>
    </message>
    <message>
        <source>ポイントを変えられるのは線とベジェ曲線のセルだけです。</source>
        <translation>Only the cells of lines and Bézier curves have a point to set.</translation>
    </message>
    <message>
        <source>1 フレーム目には、閉じる連続線がないのでポリゴンを置けません。</source>
        <translation>Frame 1 has no line before it to close, so no polygon can go there.</translation>
    </message>
    <message>
        <source>前のフレームまでの連続線をポリゴンにしました。</source>
        <translation>The line up to the frame before is now a polygon.</translation>
    </message>
    <message>
        <source>ポリゴンを置きましたが、前のフレームに連続線がないので何も描かれません。</source>
        <translation>A polygon cell is set, but no line ends in the frame before, so it draws nothing.</translation>
    </message>
    <message>
        <source>新しいスコアは作りませんでした。</source>
        <translation>No new score was started.</translation>
    </message>
    <message>
        <source>新しいスコアを始めました（画像は %1 × %2 ピクセルのままです）。</source>
        <translation>A new score is started (the picture stays %1 × %2 pixels).</translation>
    </message>
    <message>
        <source>設定を初期値に戻しますか?
戻るもの: 表示倍率、表示の切り替え、GIF の設定、色、ペンの太さと感度、待ち0の長さ、ファイルを開く場所。
最近使ったファイルと言語はそのままです。</source>
        <translation>Reset the settings to their defaults?
Reset: the zoom, the view switches, the GIF options, the colors, the pen size and sensitivity, the pace of frames without a wait, and the folders of the file dialogs.
The recent files and the language stay as they are.</translation>
    </message>
    <message>
        <source>設定はそのままです。</source>
        <translation>The settings stay as they were.</translation>
    </message>
    <message>
        <source>設定を初期値に戻しました（最近使ったファイルと言語はそのままです）。</source>
        <translation>The settings are back to their defaults (the recent files and the language stay as they were).</translation>
    </message>
    <message>
        <source>（塗りの色は背景色 #%1）</source>
        <translation> (filled with the background color #%1)</translation>
    </message>
    <message>
        <source>日本語(&amp;J)</source>
        <translation>日本語(&amp;J)</translation>
    </message>
    <message>
        <source>線画を読みこむ(&amp;L)...</source>
        <translation>Import &amp;Line Art...</translation>
    </message>
    <message>
        <source>線画 (SVG, PNG, JPEG)</source>
        <translation>Line art (SVG, PNG, JPEG)</translation>
    </message>
    <message>
        <source>トラックがいっぱいです：ストロークは最後のフレーム %1 で止まります</source>
        <translation>The track is full: a stroke stops at its last frame, %1</translation>
    </message>
    <message>
        <source>鉛筆のペン画像(&amp;E)</source>
        <translation>P&amp;encil Pen Picture</translation>
    </message>
    <message>
        <source>付属の鉛筆の絵をペン画像にします</source>
        <translation>Makes the pencil that comes with the program the pen picture</translation>
    </message>
    <message>
        <source>手のペン画像(&amp;H)</source>
        <translation>&amp;Hand Pen Picture</translation>
    </message>
    <message>
        <source>付属のペンを持つ手の絵をペン画像にします</source>
        <translation>Makes the hand holding a pen that comes with the program the pen picture</translation>
    </message>
    <message>
        <source>ペン画像を鉛筆にしました（表示 → ペンを表示する で再生と出力に出ます）。</source>
        <translation>The pen picture is now the pencil (View → Show Pen shows it in playback and exports).</translation>
    </message>
    <message>
        <source>ペン画像を手にしました（表示 → ペンを表示する で再生と出力に出ます）。</source>
        <translation>The pen picture is now the hand (View → Show Pen shows it in playback and exports).</translation>
    </message>
    <message>
        <source>待ち時間を曲の長さに合わせる(&amp;F)</source>
        <translation>&amp;Fit the Waits to the Song</translation>
    </message>
    <message>
        <source>すべての待ち時間を同じ割合で変えて、アニメーションが曲と同時に終わるようにします</source>
        <translation>Scales every wait alike so that the animation ends with the song</translation>
    </message>
    <message>
        <source>曲はフレーム 1 から %1 秒しか鳴らないため、待ち時間は変えませんでした。</source>
        <translation>The song plays only %1 s from frame 1, so the waits were left as they were.</translation>
    </message>
    <message>
        <source>アニメーションが曲と同時に %1 秒で終わるように待ち時間を合わせました。</source>
        <translation>The waits now end the animation with the song, at %1 s.</translation>
    </message>
    <message>
        <source>フレームを拍に合わせる(&amp;B)...</source>
        <translation>Frames on the &amp;Beat...</translation>
    </message>
    <message>
        <source>選んだフレーム（選んでいなければ全部）の待ち時間を、各フレームが拍の上で始まるように決めます</source>
        <translation>Sets the waits of the selected frames (of all, when none are selected) so that each frame starts on a beat</translation>
    </message>
    <message>
        <source>フレーム %1 から %2 の待ち時間を %3 BPM の拍に合わせました。</source>
        <translation>Frames %1 to %2 now start on the beat of %3 BPM.</translation>
    </message>
    <message>
        <source>ここから再生/停止(&amp;P)</source>
        <translation>&amp;Play or Stop from Here</translation>
    </message>
    <message>
        <source>今のフレームから曲と一緒に再生します。もう一度押すと止まります</source>
        <translation>Plays from the current frame with the song; press again to stop</translation>
    </message>
    <message>
        <source>タップで待ち時間を決める(&amp;T)</source>
        <translation>&amp;Tap the Frame Timing</translation>
    </message>
    <message>
        <source>今のフレームから再生し、新しいフレームを始めるところで T か Enter を押します。Space で決定、Esc で取り消します</source>
        <translation>Plays from the current frame; press T or Enter where each new frame should begin. Space keeps the taps, Esc cancels</translation>
    </message>
    <message>
        <source>タップでテンポを取る(&amp;E)</source>
        <translation>Tap the T&amp;empo</translation>
    </message>
    <message>
        <source>曲を再生し、拍に合わせて T か Enter を 4 回以上押すと、テンポと最初の拍を求めます</source>
        <translation>Plays the song; press T or Enter on the beat four times or more to find the tempo and the first beat</translation>
    </message>
    <message>
        <source>フレーム移動で曲を聴く(&amp;H)</source>
        <translation>&amp;Hear the Song When Moving Through Frames</translation>
    </message>
    <message>
        <source>新しいフレームを始めるところで T か Enter を押します。Space で決定、Esc で取り消します。</source>
        <translation>Press T or Enter where each new frame should begin. Space keeps the taps, Esc cancels.</translation>
    </message>
    <message>
        <source>拍に合わせて T か Enter を 4 回以上押します。Space で決定、Esc で取り消します。</source>
        <translation>Press T or Enter on the beat four times or more. Space keeps the taps, Esc cancels.</translation>
    </message>
    <message>
        <source>タップを取り消しました。何も変えていません。</source>
        <translation>Tapping cancelled; nothing was changed.</translation>
    </message>
    <message>
        <source>タップがなかったので、待ち時間は変えませんでした。</source>
        <translation>There were no taps, so the waits were not changed.</translation>
    </message>
    <message>
        <source>フレーム %1 から %2 の待ち時間をタップから決めました。</source>
        <translation>Set the waits of frames %1 to %2 from the taps.</translation>
    </message>
    <message>
        <source>テンポを求めるには、拍に合わせて 4 回以上タップしてください。</source>
        <translation>Tap on the beat four times or more to find the tempo.</translation>
    </message>
    <message>
        <source>テンポは %1 BPM、最初の拍は曲の %2 秒です。</source>
        <translation>The tempo is %1 BPM; the first beat is at %2 s in the song.</translation>
    </message>
    <message>
        <source>曲の波形を作っています...</source>
        <translation>Drawing the song’s outline...</translation>
    </message>
    <message>
        <source>この曲の波形は描けません。</source>
        <translation>This song’s outline cannot be drawn.</translation>
    </message>
    <message>
        <source>曲「%1」を読み込んでいます...</source>
        <translation>Reading the song “%1”...</translation>
    </message>
    <message>
        <source>曲を開く</source>
        <translation>Open Song</translation>
    </message>
    <message>
        <source>曲は開きませんでした。</source>
        <translation>The song was not opened.</translation>
    </message>
    <message>
        <source>スコアを開く</source>
        <translation>Open Score</translation>
    </message>
    <message>
        <source>スコアは開きませんでした。</source>
        <translation>The score was not opened.</translation>
    </message>
    <message>
        <source>スコア「%1」を読み込んでいます...</source>
        <translation>Reading the score “%1”...</translation>
    </message>
</context>
<context>
    <name>pirukado::NewBackgroundDialog</name>
    <message>
        <source>背景新規作成</source>
        <translation>New Background</translation>
    </message>
    <message>
        <source>レーザー設定</source>
        <translation>Laser Settings</translation>
    </message>
    <message>
        <source>ポイントの拡大縮小</source>
        <translation>Scale Points</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source> Y=</source>
        <translation> Y=</translation>
    </message>
    <message>
        <source>色指定</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>拡大率指定（20-300）</source>
        <translation>Scale in % (20-300)</translation>
    </message>
    <message>
        <source>%1 は %2～%3 の外です。%4 にしました</source>
        <translation>%1 is outside %2 to %3; %4 was taken</translation>
    </message>
</context>
<context>
    <name>pirukado::PlaybackWindow</name>
    <message>
        <source>テスト表示</source>
        <translation>Test Playback</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>表示倍率</source>
        <translation>Display scale</translation>
    </message>
    <message>
        <source>画面に合わせる(&amp;F)</source>
        <translation>&amp;Fit to Screen</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
</context>
<context>
    <name>pirukado::SongPlayer</name>
    <message>
        <source>音を出す装置がないため、音なしで再生します。</source>
        <translation>There is no sound output, so playback runs without sound.</translation>
    </message>
    <message>
        <source>音を出す装置がこの音声形式を受け付けないため、音なしで再生します。</source>
        <translation>The sound output does not take this audio format, so playback runs without sound.</translation>
    </message>
    <message>
        <source>音を出せないため、音なしで再生します。</source>
        <translation>Sound cannot be played, so playback runs without sound.</translation>
    </message>
</context>
<context>
    <name>pirukado::VideoOptionsDialog</name>
    <message>
        <source>動画の設定</source>
        <translation>Video Options</translation>
    </message>
    <message>
        <source> fps</source>
        <translation> fps</translation>
    </message>
    <message>
        <source>フレームレート(&amp;F):</source>
        <translation>&amp;Frame rate:</translation>
    </message>
    <message>
        <source>正確なタイミング（可変フレームレート）(&amp;T)</source>
        <translation>Exact &amp;timing (variable frame rate)</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>CRF: 小さいほど高画質でファイルが大きくなります</source>
        <translation>CRF: lower is better quality and a larger file</translation>
    </message>
    <message>
        <source>画質 CRF(&amp;Q):</source>
        <translation>&amp;Quality (CRF):</translation>
    </message>
    <message>
        <source>ロスレス(&amp;L)</source>
        <translation>&amp;Lossless</translation>
    </message>
    <message>
        <source>全画素の色を保つ（ブラウザでは再生できません）(&amp;C)</source>
        <translation>Full &amp;colour at every pixel (browsers cannot play it)</translation>
    </message>
    <message>
        <source>× </source>
        <translation>× </translation>
    </message>
    <message>
        <source>拡大(&amp;S):</source>
        <translation>&amp;Scale:</translation>
    </message>
    <message>
        <source>曲が終わるまで</source>
        <translation>Until the song ends</translation>
    </message>
    <message>
        <source>絵が描き終わるまで（音はフェードアウト）</source>
        <translation>Until the drawing ends (the sound fades out)</translation>
    </message>
    <message>
        <source>動画の終わり(&amp;E):</source>
        <translation>&amp;End of the video:</translation>
    </message>
    <message>
        <source>形式に合わせる（MP4 は H.264、WebM は VP9）</source>
        <translation>As the format has it (H.264 in MP4, VP9 in WebM)</translation>
    </message>
    <message>
        <source>コーデック(&amp;D):</source>
        <translation>Co&amp;dec:</translation>
    </message>
    <message>
        <source>制限なし</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source> ピクセル</source>
        <translation> pixels</translation>
    </message>
    <message>
        <source>幅と高さがこれを超える絵は、形を保って縮小されます</source>
        <translation>A picture wider or taller than this is scaled down, keeping its shape</translation>
    </message>
    <message>
        <source>最大の幅と高さ(&amp;M):</source>
        <translation>Lar&amp;gest width and height:</translation>
    </message>
    <message>
        <source>一部のステップだけ(&amp;R)</source>
        <translation>Only a &amp;range of steps</translation>
    </message>
    <message>
        <source>ステップ:</source>
        <translation>Steps:</translation>
    </message>
    <message>
        <source>～</source>
        <translation>to</translation>
    </message>
</context>
</TS>
